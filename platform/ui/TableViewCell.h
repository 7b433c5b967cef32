#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class TableView;
class TableViewRowAction;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// "disclosureIndicator", "checkmark" …: the word of an accessory in state descriptions.
const char* toString(TableViewCellAccessoryType type);

// One row of a table. Application cells derive from it, keep a constructor taking the style
// and the reuse identifier, and build their content in setUp() (calling the base first),
// adding their subviews to contentView().
//
// The labels and the image view are made on first use, in the content view; a label the
// style does not have (the Default style's detail label) is null. Layout (layoutSubviews),
// for a cell of width W and height H:
//   - editing with a row editing style other than None: the editing control takes 38 points
//     at the left and the content view starts after it;
//   - a delete confirmation shows a red button as high as the cell at the right, 15 points
//     of room on each side of its title (system font 17); the content view ends where it
//     begins and the accessory is hidden;
//   - otherwise, outside editing, the accessory (accessoryView at its size, else the view of
//     accessoryType: disclosure 8 × 13, checkmark 14 × 11, detail button 22 × 22, detail
//     disclosure 45 × 22) sits 15 points from the right edge, centred vertically, and the
//     content view ends 10 points before it;
//   - in the content view (width CW), within the left and right layout margins L and R
//     (effectiveLayoutMargins, 15 each by default): an image view with an image at x L, at
//     the image's size (no higher than H), centred vertically; the labels run from 15 after
//     the image (L without one) to CW − R:
//       Default: the text label, full height;
//       Subtitle: the text label (17 points) over the detail label (12 points), each one
//         line high, centred together vertically; an empty label takes no room;
//       Value1: the text label at the left at its width, the detail label (17 points, grey)
//         at the right at its width within what remains, both full height;
//       Value2: the text label (12 points, tint colour, right-aligned) in the first 30 % of
//         the width, the detail label (15 points) 6 points after it.
// Background views fill the bounds; the selected background view shows over the background
// view while the cell is selected or highlighted and its selection style is not None, and so
// do the labels' highlighted colours.
class TableViewCell : public View {
  public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style, std::string reuseIdentifier) {
        return make<TableViewCell>(style, std::move(reuseIdentifier));
    }
    std::string kindName() const override { return "TableViewCell"; }
    // "selected", "highlighted", "editing", "accessory=…".
    void describe(ViewDescription& description) const override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    // Null for the Default style.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown instead of the accessory type's view when set.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected_animated(selected, false); }
    virtual void setSelected_animated(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted_animated(highlighted, false); }
    virtual void setHighlighted_animated(bool highlighted, bool animated);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing_animated(editing, false); }
    virtual void setEditing_animated(bool editing, bool animated);
    // The editing style its table gives the row (None until it shows one).
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    // Whether a swipe's buttons show: the delete button, or the row's edit actions.
    bool showingDeleteConfirmation() const { return !swipeButtons_.empty(); }

    // The cell's own margins for its standard content: 15 at the left and the right, none at
    // the top and the bottom.
    const EdgeInsets& layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins);
    // Whether the margins of its table count too (the default, as on the platform): then on each
    // side the larger of the cell's and the table's margin holds, so a cell reaches the edge
    // only when its own margin and, while it keeps this, the table's are zero.
    bool preservesSuperviewLayoutMargins() const { return preservesSuperviewLayoutMargins_; }
    void setPreservesSuperviewLayoutMargins(bool preserves);
    // The margins the standard content is laid out in, as the two rules above give them.
    EdgeInsets effectiveLayoutMargins() const;

    // Where the separator below the row starts and ends (recorded; separators are not drawn).
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets) { separatorInset_ = insets; }

    // Called before the table hands the cell out again: clears selection, highlight and any
    // delete confirmation. Overrides call the base.
    virtual void prepareForReuse();

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    friend class TableView;
    // Set by the table that shows the cell.
    void attachToTable(std::weak_ptr<TableView> table);
    void setEditingStyle(TableViewCellEditingStyle style);
    // Shows the delete button with the title, or takes the swipe's buttons away.
    void setDeleteConfirmationTitle(const std::optional<std::string>& title);
    // Shows one button per action, the first at the right edge.
    void setEditActions(const std::vector<std::shared_ptr<TableViewRowAction>>& actions);
    void addSwipeButton(const std::string& title, const Color& colour, const std::string& identifier,
                        std::function<void()> tapped);

    std::shared_ptr<Label> makeLabel(double fontSize);
    void updateHighlight();
    void updateEditingControl();
    void layoutLabels(const Rect& content);
    // The view shown at the right, or null (none, editing, confirming a delete).
    std::shared_ptr<View> shownAccessory();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::weak_ptr<TableView> table_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> typeAccessory_;  // the view of accessoryType_
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    std::shared_ptr<Button> editingControl_;
    std::vector<std::shared_ptr<Button>> swipeButtons_;  // right to left
    EdgeInsets separatorInset_{0, 15, 0, 0};
    EdgeInsets layoutMargins_{0, 15, 0, 15};
    bool preservesSuperviewLayoutMargins_ = true;
};

}  // namespace parlivo::ui
