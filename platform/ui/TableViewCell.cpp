/*
 * Builds a table row out of subviews and keeps their presence, highlight and frames in step with
 * the row's state. Setters store the new state, add or remove the subviews it calls for and
 * usually ask for a layout; the frames themselves are worked out later, in layoutSubviews, which
 * sizes the content view and then has layoutLabels arrange the image and labels inside it.
 * Selection and highlight changes go through updateHighlight, and editing changes through
 * updateEditingControl. Taps on the editing control and the swipe buttons are passed to the table,
 * which the cell holds only weakly. setUp must have run before the labels, the image view or the
 * layout are used, since they rely on the content view it makes.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewRowAction.h"

namespace parlivo::ui {

namespace {

// Serves as the accessory's distance from the right edge, the room on each side of a swipe
// button's title and the gap after the image. It is separate from layoutMargins_, so changing the
// cell's margins moves none of these gaps.
constexpr double kMargin = 15;
constexpr double kEditingControlWidth = 38;
constexpr double kAccessoryGap = 10;
constexpr double kDeleteFontSize = 17;

Size accessorySize(TableViewCellAccessoryType type) {
    switch (type) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            return {8, 13};
        case TableViewCellAccessoryType::Checkmark:
            return {14, 11};
        case TableViewCellAccessoryType::DetailButton:
            return {22, 22};
        case TableViewCellAccessoryType::DetailDisclosureButton:
            return {45, 22};
        case TableViewCellAccessoryType::None:
            break;
    }
    return {};
}

// Takes the slot by reference, so the cell's member is updated along with the view tree. The old
// view leaves the tree before the slot is overwritten, because the slot is how it is reached. A
// null view just empties the slot.
void replaceSubview(View& parent, std::shared_ptr<View>& slot, std::shared_ptr<View> view,
                    std::size_t index) {
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(view);
    if (slot) {
        parent.insertSubview_atIndex(slot, index);
    }
}

}  // namespace

const char* toString(TableViewCellAccessoryType type) {
    switch (type) {
        case TableViewCellAccessoryType::None:
            return "none";
        case TableViewCellAccessoryType::DisclosureIndicator:
            return "disclosureIndicator";
        case TableViewCellAccessoryType::DetailDisclosureButton:
            return "detailDisclosureButton";
        case TableViewCellAccessoryType::Checkmark:
            return "checkmark";
        case TableViewCellAccessoryType::DetailButton:
            return "detailButton";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so compilers
    // can warn when a new enumerator is left out.
    return "none";
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

// The content view is added first, so backgrounds inserted later at index 0 or 1 go in below it.
void TableViewCell::setUp() {
    View::setUp();
    contentView_ = View::create(bounds());
    addSubview(contentView_);
}

void TableViewCell::describe(ViewDescription& description) const {
    View::describe(description);
    if (selected_) {
        description.states.emplace_back("selected");
    }
    if (highlighted_) {
        description.states.emplace_back("highlighted");
    }
    if (editing_) {
        description.states.emplace_back("editing");
    }
    // A custom accessory view suppresses this word, since it is shown in place of the type's view.
    // Editing and swipe buttons do not, although they hide the accessory.
    if (!accessoryView_ && accessoryType_ != TableViewCellAccessoryType::None) {
        description.states.push_back(std::string("accessory=") + toString(accessoryType_));
    }
}

// Adds the label to the content view but leaves storing it to the caller, which must do so before
// calling updateHighlight, as that works on the members.
std::shared_ptr<Label> TableViewCell::makeLabel(double fontSize) {
    auto label = Label::create();
    label->setFont(Font::systemFontOfSize(fontSize));
    contentView_->addSubview(label);
    setNeedsLayout();
    return label;
}

// Merely asking for the label creates it and adds it to the cell. For Value2 the tint colour is
// read once, at creation.
std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = makeLabel(style_ == TableViewCellStyle::Value2 ? 12 : 17);
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextColor(tintColor());
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        // A label first requested while the cell is already selected or highlighted would
        // otherwise stay in its normal look until the next state change.
        updateHighlight();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!detailTextLabel_ && style_ != TableViewCellStyle::Default) {
        // Default was excluded above, so the last branch, 17, is for Value1.
        const double size = style_ == TableViewCellStyle::Subtitle ? 12
                            : style_ == TableViewCellStyle::Value2 ? 15
                                                                   : 17;
        detailTextLabel_ = makeLabel(size);
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextColor(
                Color::colorWithRed_green_blue_alpha(142 / 255.0, 142 / 255.0, 147 / 255.0, 1));
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        updateHighlight();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
        updateHighlight();
    }
    return imageView_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    replaceSubview(*this, backgroundView_, std::move(view), 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // The index keeps this view just above the background view. The order of the two setters does
    // not matter: if this one is inserted first at 0, a background view later inserted at 0 pushes
    // it up to 1.
    replaceSubview(*this, selectedBackgroundView_, std::move(view), backgroundView_ ? 1 : 0);
    // Gives the new view its hidden state at once; without this it could show on a cell that is
    // not selected.
    updateHighlight();
    setNeedsLayout();
}

// Setting the same type again keeps the existing view. The new view's frame carries only the size,
// which layoutSubviews reads back when it places the accessory.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) {
        return;
    }
    accessoryType_ = type;
    std::shared_ptr<View> view;
    if (type != TableViewCellAccessoryType::None) {
        view = View::create({{0, 0}, accessorySize(type)});
    }
    replaceSubview(*this, typeAccessory_, std::move(view), subviews().size());
    setNeedsLayout();
}

// The accessory type's view stays in the tree and is hidden by the next layout, so passing null
// here later brings it back.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    replaceSubview(*this, accessoryView_, std::move(view), subviews().size());
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateHighlight();
}

// The state changes at once whether or not animation is asked for. setSelected also comes through
// here, so an override sees both kinds of call.
void TableViewCell::setSelected_animated(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
    updateHighlight();
}

void TableViewCell::setHighlighted_animated(bool highlighted, bool animated) {
    (void)animated;
    highlighted_ = highlighted;
    updateHighlight();
}

// Derives the look from the current state instead of toggling it, so it can be called at any time
// and repeatedly. With a selection style of None, a selected cell keeps selected_ true but shows
// nothing. The subviews are optional, hence the null checks.
void TableViewCell::updateHighlight() {
    const bool shows = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!shows);
    }
    for (const auto& label : {textLabel_, detailTextLabel_}) {
        if (label) {
            label->setHighlighted(shows);
        }
    }
    if (imageView_) {
        imageView_->setHighlighted(shows);
    }
}

void TableViewCell::setEditing_animated(bool editing, bool animated) {
    (void)animated;
    editing_ = editing;
    updateEditingControl();
}

void TableViewCell::setEditingStyle(TableViewCellEditingStyle style) {
    editingStyle_ = style;
    updateEditingControl();
}

// Compares what is needed with what exists, so repeated calls never stack up controls, and
// switching between Delete and Insert while editing keeps the same button. Both the editing flag
// and the row's style must call for it, and they may be set in either order.
void TableViewCell::updateEditingControl() {
    const bool needed = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    if (needed && !editingControl_) {
        editingControl_ = Button::create();
        editingControl_->setAccessibilityIdentifier("TableViewCellEditControl");
        // The weak table reference is locked at tap time, so a tap after the table is gone does
        // nothing.
        editingControl_->addTarget(weak_from_this(), TouchUpInside, [this](Control&) {
            if (const auto table = table_.lock()) {
                table->cellDidTapEditingControl(*this);
            }
        });
        addSubview(editingControl_);
    } else if (!needed && editingControl_) {
        editingControl_->removeFromSuperview();
        editingControl_.reset();
    }
    setNeedsLayout();
}

// Clears whatever swipe buttons exist, edit actions included, since both kinds share
// swipeButtons_. Only nullopt means no button; an empty string still adds one.
void TableViewCell::setDeleteConfirmationTitle(const std::optional<std::string>& title) {
    for (const auto& button : swipeButtons_) {
        button->removeFromSuperview();
    }
    swipeButtons_.clear();
    setNeedsLayout();
    if (title) {
        addSwipeButton(*title, Color::redColor(), "TableViewCellDeleteConfirmationButton", [this] {
            if (const auto table = table_.lock()) {
                table->cellDidTapDeleteButton(*this);
            }
        });
    }
}

void TableViewCell::setEditActions(const std::vector<std::shared_ptr<TableViewRowAction>>& actions) {
    // Clears the earlier buttons first, so an empty list of actions leaves the cell with none.
    setDeleteConfirmationTitle(std::nullopt);
    for (const auto& action : actions) {
        addSwipeButton(action->title(), action->backgroundColor(), "TableViewCellEditActionButton",
                       [this, action] {
                           if (const auto table = table_.lock()) {
                               table->cellDidTapEditAction(*this, *action);
                           }
                       });
    }
}

void TableViewCell::addSwipeButton(const std::string& title, const Color& colour,
                                   const std::string& identifier, std::function<void()> tapped) {
    auto button = Button::create();
    button->setAccessibilityIdentifier(identifier);
    button->setBackgroundColor(colour);
    button->setTitleColor_forState(Color::whiteColor(), ControlStateNormal);
    button->titleLabel()->setFont(Font::systemFontOfSize(kDeleteFontSize));
    button->setTitle_forState(title, ControlStateNormal);
    button->addTarget(weak_from_this(), TouchUpInside, [tapped = std::move(tapped)](Control&) { tapped(); });
    addSubview(button);
    // The position in this list decides the place on screen: layoutSubviews puts the first button
    // at the right edge and each later one to the left of it.
    swipeButtons_.push_back(std::move(button));
    setNeedsLayout();
}

// Resets through the virtual setters, so overrides of those run too. Texts, image, accessory,
// backgrounds and the editing state keep their values from the previous row, so whoever fills the
// cell has to set them again.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    setDeleteConfirmationTitle(std::nullopt);
}

std::shared_ptr<View> TableViewCell::shownAccessory() {
    if (editing_ || !swipeButtons_.empty()) {
        return nullptr;
    }
    return accessoryView_ ? accessoryView_ : typeAccessory_;
}

void TableViewCell::attachToTable(std::weak_ptr<TableView> table) {
    table_ = std::move(table);
    // The table's margins can feed into effectiveLayoutMargins, so a new table can move the
    // labels.
    setNeedsLayout();
}

void TableViewCell::setLayoutMargins(const EdgeInsets& margins) {
    layoutMargins_ = margins;
    setNeedsLayout();
}

void TableViewCell::setPreservesSuperviewLayoutMargins(bool preserves) {
    preservesSuperviewLayoutMargins_ = preserves;
    setNeedsLayout();
}

// Without a table, or when its margins are not to count, the cell's own margins hold unchanged.
// Otherwise each side is compared separately: a cell left of 15 with a table left of 20 gives 20,
// and 0 is reached only if neither is above 0.
EdgeInsets TableViewCell::effectiveLayoutMargins() const {
    const auto table = table_.lock();
    if (!preservesSuperviewLayoutMargins_ || !table) {
        return layoutMargins_;
    }
    const EdgeInsets& outer = table->layoutMargins();
    return {std::max(layoutMargins_.top, outer.top), std::max(layoutMargins_.left, outer.left),
            std::max(layoutMargins_.bottom, outer.bottom), std::max(layoutMargins_.right, outer.right)};
}

// Narrows the span between left and right step by step, then gives what remains to the content
// view. For example, a 320 × 44 cell with a disclosure indicator puts it at x 320 − 15 − 8 = 297,
// y 15.5, and the content view becomes 287 wide.
void TableViewCell::layoutSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    for (const auto& background : {backgroundView_, selectedBackgroundView_}) {
        if (background) {
            background->setFrame({0, 0, width, height});
        }
    }
    double left = 0;
    double right = width;
    if (editingControl_) {
        editingControl_->setFrame({0, 0, kEditingControlWidth, height});
        left = kEditingControlWidth;
    }
    for (const auto& button : swipeButtons_) {
        const auto title = button->currentTitle().value_or("");
        // Measures with the same font size that addSwipeButton sets. A title 48.2 wide rounds up
        // to 49 and gives a button of 79, so in a 320 wide cell the first starts at 241 and the
        // next ends there.
        const double buttonWidth =
            std::ceil(Font::systemFontOfSize(kDeleteFontSize).sizeOfText(title).width) + 2 * kMargin;
        button->setFrame({right - buttonWidth, 0, buttonWidth, height});
        right -= buttonWidth;
    }
    const auto accessory = shownAccessory();
    // Both candidates are visited because the one not chosen may still be visible from an earlier
    // layout. When no accessory is to be shown, both end up hidden.
    for (const auto& candidate : {accessoryView_, typeAccessory_}) {
        if (candidate) {
            candidate->setHidden(candidate != accessory);
        }
    }
    if (accessory) {
        const Size size = accessory->frame().size;
        const double x = width - kMargin - size.width;
        accessory->setFrame({x, (height - size.height) / 2, size.width, size.height});
        // Overwriting right is harmless to the swipe buttons' space, as shownAccessory returns
        // null whenever there are any.
        right = x - kAccessoryGap;
    }
    // The width is held at zero when the buttons take more than the cell has. The frame must be
    // set before layoutLabels, which works from the content view's bounds.
    contentView_->setFrame({left, 0, std::max(0.0, right - left), height});
    layoutLabels(contentView_->bounds());
}

void TableViewCell::layoutLabels(const Rect& content) {
    const double height = content.height();
    const EdgeInsets margins = effectiveLayoutMargins();
    double left = margins.left;
    // An image view without an image takes no room and keeps its old frame.
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->image()->size();
        const double shown = std::min(size.height, height);
        // Scales the width by the same factor as the height, and avoids dividing by zero for an
        // image of no height. A 60 × 88 image in a 44 high cell shows at 30 × 44, so with a left
        // margin of 15 the labels start at 60.
        const double scaled = size.height > 0 ? size.width * shown / size.height : 0;
        imageView_->setFrame({margins.left, (height - shown) / 2, scaled, shown});
        left = margins.left + scaled + kMargin;
    }
    const double right = content.width() - margins.right;
    const double width = std::max(0.0, right - left);
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) {
                textLabel_->setFrame({left, 0, width, height});
            }
            break;
        case TableViewCellStyle::Subtitle: {
            // The first loop sums the line heights to find the starting y and the second stacks
            // the labels from there. With line heights of 20 and 14 in a 44 high cell, the text
            // label sits at 5 and the detail label at 25. The order of the list is the order on
            // screen.
            double total = 0;
            for (const auto& label : {textLabel_, detailTextLabel_}) {
                if (label && !label->text().empty()) {
                    total += label->font().lineHeight();
                }
            }
            double y = (height - total) / 2;
            for (const auto& label : {textLabel_, detailTextLabel_}) {
                if (label) {
                    const double lineHeight = label->text().empty() ? 0 : label->font().lineHeight();
                    label->setFrame({left, y, width, lineHeight});
                    y += lineHeight;
                }
            }
            break;
        }
        case TableViewCellStyle::Value1: {
            // The text label is served first and the detail label gets what is left. With margins
            // of 15 in a 320 wide content view, 290 is available: a text 200 wide leaves a detail
            // of 150 only 90, starting at 215. Without a text label, textWidth stays 0 and the
            // detail may use the full width.
            double textWidth = 0;
            if (textLabel_) {
                textWidth = std::min(textLabel_->sizeThatFits({0, 0}).width, width);
                textLabel_->setFrame({left, 0, textWidth, height});
            }
            if (detailTextLabel_) {
                const double detailWidth =
                    std::min(detailTextLabel_->sizeThatFits({0, 0}).width, width - textWidth);
                detailTextLabel_->setFrame({right - detailWidth, 0, detailWidth, height});
            }
            break;
        }
        case TableViewCellStyle::Value2: {
            // The column is a share of the width left after margins and image. For 290 starting at
            // 15 it is 87, which puts the detail label at 108 with a width of 197. The column is
            // reserved even when there is no text label.
            const double column = width * 0.3;
            if (textLabel_) {
                textLabel_->setFrame({left, 0, column, height});
            }
            if (detailTextLabel_) {
                detailTextLabel_->setFrame({left + column + 6, 0, std::max(0.0, width - column - 6), height});
            }
            break;
        }
    }
}

}  // namespace parlivo::ui
