#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListUpdate.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"

namespace parlivo::ui {

class TableViewIndex;
class TableViewRowAction;

class SwipeGestureRecognizer;
class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
// Changes are shown at once whatever the animation.
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// What a table shows. Held weakly.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView) {
        (void)tableView;
        return 1;
    }
    virtual int tableView_numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Never null (the table throws std::logic_error on a null cell, as the platform raised).
    virtual std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& tableView,
                                                                           const IndexPath& indexPath) = 0;
    // None (or empty): the section has no title.
    virtual std::optional<std::string> tableView_titleForHeaderInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableView_titleForFooterInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual bool tableView_canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // The entries of the section index at the table's right edge, read with the data; none:
    // no index.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView) {
        (void)tableView;
        return {};
    }
    // The section an index entry leads to: by default the one at the entry's position.
    virtual int tableView_sectionForSectionIndexTitle_atIndex(TableView& tableView, const std::string& title,
                                                              int index) {
        (void)tableView;
        (void)title;
        return index;
    }
};

// A data source that commits edits. Only a table whose data source is one of these offers
// swipe-to-delete (the platform offered it only to data sources that implement the commit),
// so a table that never deletes leaves horizontal swipes to the views around it.
class TableViewEditingDataSource : public TableViewDataSource {
  public:
    // The user confirmed a delete (or pressed an insert control) for the row; the data
    // source changes its data and tells the table (deleteRowsAtIndexPaths…).
    virtual void tableView_commitEditingStyle_forRowAtIndexPath(TableView& tableView,
                                                                TableViewCellEditingStyle editingStyle,
                                                                const IndexPath& indexPath) = 0;
};

// Told about the table's rows and asked for their look. Held weakly (it is the table's
// scroll view delegate too). Answers of none fall back to the table's own values.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual std::optional<double> tableView_heightForRowAtIndexPath(TableView& tableView,
                                                                    const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> tableView_heightForHeaderInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> tableView_heightForFooterInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // Shown instead of the title's header (footer) view; it needs a height (the delegate's,
    // or the grouped style's defaults) to be seen.
    virtual std::shared_ptr<View> tableView_viewForHeaderInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> tableView_viewForFooterInSection(TableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void tableView_willDisplayCell_forRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                             const IndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // The row a tap selects instead (the row itself by default), or none to refuse the tap.
    virtual std::optional<IndexPath> tableView_willSelectRowAtIndexPath(TableView& tableView,
                                                                        const IndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void tableView_didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void tableView_didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // Asked only for rows the data source lets edit.
    virtual TableViewCellEditingStyle tableView_editingStyleForRowAtIndexPath(TableView& tableView,
                                                                              const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    // None: "Delete".
    virtual std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    // The buttons a swipe on the row shows in place of the delete button, from the row's right
    // edge leftwards in this order; none (the default): the delete button. Asked only for rows
    // the data source lets edit.
    virtual std::vector<std::shared_ptr<TableViewRowAction>> tableView_editActionsForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return {};
    }
};

// A scrolling list of rows in sections.
//
// Geometry (content coordinates): the table header view (its own height) at the top, then
// each section: its header, its rows, its footer; then the table footer view. Everything is
// as wide as the table. A row is as high as the delegate answers, else rowHeight (44). A
// header (footer) is as high as the delegate answers, else, in a grouped table,
// sectionHeaderHeight (35) / sectionFooterHeight (17.5), else, in a plain table, 22 when the
// section has a title and 0 without one. The content size is the table's width by the total.
//
// Cells exist only for the rows that overlap the visible bounds: a layout pass, a change of
// the content offset and every query about cells (cellForRowAtIndexPath, visibleCells …)
// bring them up to date (outside a window an offset, a selection or a scroll made in code
// waits for the layout pass or a query, as ListView.h says): the data source is asked for
// each row that comes into view (once, until it leaves), and cells of rows that leave go to
// the reuse pool (cells without a reuse identifier are let go). The data source is first asked for its counts
// at that moment and again after reloadData. Header and footer views (the delegate's view, else a
// TableViewHeaderFooterView showing the title) exist likewise only while visible; in a plain
// table a section's header stays at the top of the visible area while its section passes
// under it.
//
// Selection: a tap on a row (through TouchDispatch, on the cell or anything in it that passes
// touches on) highlights and selects it: willSelect (may redirect or refuse), in single
// selection the previous row is deselected (didDeselect), the row is selected, didSelect.
// With multiple selection a tap on a selected row deselects it (didDeselect). Taps select
// nothing when selection is off, and while editing unless allowsSelectionDuringEditing.
//
// Editing: with a TableViewEditingDataSource, a swipe left on a row it lets edit (with the
// Delete style) shows the delete button in the cell; its tap commits the delete. When the
// delegate gives the row edit actions, the swipe shows their buttons instead; a tap runs the
// action's handler with the row, and the buttons stay until the handler ends the editing. A tap
// anywhere else on the rows, a scroll, a reload or an update takes the button away. In
// editing mode, editable rows show their editing control: a Delete row's control shows the
// delete button, an Insert row's commits the insert.
//
// Updates (insert/delete/reload of rows and sections, alone or between beginUpdates and
// endUpdates) re-read the counts and every height, check the counts as the platform did (a
// mismatch throws std::logic_error and leaves the table as it was), keep the cells and
// selection of the rows that stay, and apply at once. Before the table first read its data
// an update just reads it.
class TableView : public ListView<TableViewCell, const std::string&> {
  public:
    // OnDrag: a drag that moves the rows ends editing in the table's window, so the keyboard
    // goes down. A drag that cannot move them (the rows fit and nothing bounces) starts no
    // drag on the platform, and so leaves the keyboard up.
    enum class KeyboardDismissMode { None, OnDrag };

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    static std::shared_ptr<TableView> create(const Rect& frame = {},
                                             TableViewStyle style = TableViewStyle::Plain) {
        return make<TableView>(frame, style);
    }
    std::string kindName() const override { return "TableView"; }
    // "editing" while editing.
    void describe(ViewDescription& description) const override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    // The scroll view's delegate, when it is a table delegate.
    std::shared_ptr<TableViewDelegate> delegate() const;
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    // Above the first section and below the last, at their own height.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    // The section index, in front at the right edge of the visible bounds while the data
    // source gives titles (null before the data is read). Pressing an entry scrolls the section
    // the data source names for it to the top, as far as the content allows.
    const std::shared_ptr<TableViewIndex>& sectionIndex() const { return sectionIndex_; }
    const Color& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(const Color& color);
    // Behind everything, filling the visible bounds.
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    KeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { keyboardDismissMode_ = mode; }

    // The margins that the cells keeping their superview's margins lay their standard content
    // in (see TableViewCell): 15 at the left and the right, none at the top and the bottom.
    const EdgeInsets& layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins);

    // Separators are recorded, not drawn, and take no room.
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color) { separatorColor_ = color; }
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets) { separatorInset_ = insets; }

    // Cells for an identifier are made by the factory when none waits for reuse (a null
    // factory forgets the identifier). The template form makes Cell(Default, identifier).
    void registerClass_forCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    template <class Cell>
    void registerClass_forCellReuseIdentifier(const std::string& identifier) {
        registerClass_forCellReuseIdentifier(
            [](const std::string& reuseIdentifier) {
                return make<Cell>(TableViewCellStyle::Default, reuseIdentifier);
            },
            identifier);
    }
    // A cell waiting for reuse (after its prepareForReuse), else a new one when the
    // identifier is registered, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, sized to the row; never null. Throws std::logic_error for an identifier that
    // is not registered.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier_forIndexPath(
        const std::string& identifier, const IndexPath& indexPath);

    // Section header and footer views by reuse identifier, as for cells: a view that leaves
    // the screen (scrolled away, reloaded) waits for reuse when it was made by a registration.
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string&)>;
    void registerClass_forHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory,
                                                          const std::string& identifier);
    template <class HeaderFooter>
    void registerClass_forHeaderFooterViewReuseIdentifier(const std::string& identifier) {
        registerClass_forHeaderFooterViewReuseIdentifier(
            [](const std::string& reuseIdentifier) { return make<HeaderFooter>(reuseIdentifier); },
            identifier);
    }
    // A view waiting for reuse (after its prepareForReuse), else a new one when the identifier
    // is registered, else null.
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& identifier);

    // Forgets the selection and every cell shown; the data is read again when next needed.
    void reloadData();
    void reloadRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                 TableViewRowAnimation animation);
    void reloadSections_withRowAnimation(const std::vector<int>& sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                 TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                 TableViewRowAnimation animation);
    void insertSections_withRowAnimation(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections_withRowAnimation(const std::vector<int>& sections, TableViewRowAnimation animation);
    // Changes between these apply together at the outermost endUpdates (which also re-reads
    // every height when there were no changes). An endUpdates without beginUpdates does
    // nothing.
    using ListView::beginUpdates;
    using ListView::endUpdates;

    int numberOfSections();
    // 0 for a section that does not exist.
    int numberOfRowsInSection(int section);
    // Content coordinates; a zero rectangle for places that do not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    // Header, rows and footer.
    Rect rectForSection(int section);
    // Where the header lies in the content (not where a plain table's header floats to).
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    // The row under a point of the content, or none.
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    // The cell of a visible row; null for rows off screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) {
        return cellAt(indexPath);
    }
    // In row order.
    std::vector<IndexPath> indexPathsForVisibleRows() { return visibleIndexPaths(); }
    // The view shown for a section's header (footer), null when none is visible.
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    // Top, Middle, Bottom: the row at that place of the visible area (within the insets), as
    // far as the content allows; None: the least scrolling that shows the row.
    void scrollToRowAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                          TableViewScrollPosition position, bool animated);

    // Selects without asking or telling the delegate (none deselects every row); in single
    // selection the other rows are deselected. The position scrolls as above (None: not at all).
    void selectRowAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath, bool animated,
                                                      TableViewScrollPosition position);
    void deselectRowAtIndexPath_animated(const IndexPath& indexPath, bool animated);
    // The first selected row in row order, or none.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // In row order.
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }

    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing_animated(editing, false); }
    void setEditing_animated(bool editing, bool animated);

  protected:
    void setUp() override;
    void didChangeContentOffset() override;

  private:
    friend class TableViewCell;
    class SwipeGate;

    // Heights of a section's parts and, once placed, where they start.
    struct SectionLayout {
        double headerHeight = 0;
        std::vector<double> rowHeights;
        double footerHeight = 0;
        double headerY = 0;
        std::vector<double> rowYs;
        double footerY = 0;
        double end() const { return footerY + footerHeight; }
    };

    void bringGeometryUpToDate() override;
    // Brings the data, the geometry and the visible cells and headers up to date.
    void bringUpToDate() override;
    // The row's rectangle as last placed; empty for a row that does not exist.
    Rect placedRowRect(const IndexPath& indexPath) const;
    std::vector<int> readCounts();
    // Reads the heights for the counts.
    void readLayout(const std::vector<int>& counts);
    void placeSections();
    void ensureLoaded();
    void updateCells();
    void updateSupplementaryViews();
    // Reads the index titles with the data, and keeps the index over the visible bounds.
    void readSectionIndex();
    void placeSectionIndex();
    void sectionIndexPressed(const std::string& title, int index);
    void recycleAll();
    void removeSupplementaryViews();
    // Takes a header or footer view off the table; one made by a registration waits for reuse.
    void recycleSupplementaryView(const std::shared_ptr<View>& view);
    void configure(TableViewCell& cell, const IndexPath& indexPath);
    Rect floatingHeaderFrame(int section) const;
    std::optional<std::string> title(int section, bool header);
    bool isValid(const IndexPath& indexPath) const override;

    void apply(ListUpdate update) override;

    // Taps select while editing only when allowsSelectionDuringEditing; a tap while a delete
    // button shows only takes the button away.
    bool selectsOnTap() const override;
    bool highlightsOnTouch() const override;
    void cellTapped(const IndexPath& indexPath) override;
    std::optional<IndexPath> askWillSelect(const IndexPath& indexPath) override;
    void tellDidSelect(const IndexPath& indexPath) override;
    void tellDidDeselect(const IndexPath& indexPath) override;

    TableViewCellEditingStyle editingStyleFor(const IndexPath& indexPath);
    void showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    bool canSwipeToDelete(const View& hitView);
    void swiped(GestureRecognizer& recognizer);
    void cellDidTapEditingControl(TableViewCell& cell);
    void cellDidTapDeleteButton(TableViewCell& cell);
    void cellDidTapEditAction(TableViewCell& cell, TableViewRowAction& action);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<TableViewIndex> sectionIndex_;
    Color sectionIndexBackgroundColor_ = Color::clearColor();
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::colorWithRed_green_blue_alpha(200 / 255.0, 199 / 255.0, 204 / 255.0, 1);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    KeyboardDismissMode keyboardDismissMode_ = KeyboardDismissMode::None;
    EdgeInsets layoutMargins_{0, 15, 0, 15};

    bool loaded_ = false;
    std::vector<SectionLayout> sections_;
    double contentHeight_ = 0;
    std::map<int, std::shared_ptr<View>> headerViews_;
    std::map<int, std::shared_ptr<View>> footerViews_;
    ReusePool<TableViewHeaderFooterView, const std::string&> headerFooterPool_;

    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    std::optional<IndexPath> confirmingDelete_;
    std::shared_ptr<GestureRecognizerDelegate> swipeGate_;
};

}  // namespace parlivo::ui
