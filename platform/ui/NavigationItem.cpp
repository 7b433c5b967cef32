/*
 * Keeps the title view, bar button items and back button settings of one screen and passes changes
 * on to the bar showing them. The view, item and flag setters store the new value first and then
 * call changed(), so the bar is told when the new state is in place. The title has no field of its
 * own: it is written to and read from the label that serves as title view.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

namespace parlivo::ui {

namespace {

// Turns null into an empty list, so that setting a null single item clears its side rather than
// storing a null entry.
std::vector<std::shared_ptr<BarButtonItem>> itemsOf(std::shared_ptr<BarButtonItem> item) {
    if (!item) {
        return {};
    }
    return {std::move(item)};
}

}  // namespace

void NavigationItem::swizzling_setTitle(const std::string& title) {
    if (!titleView_) {
        auto label = Label::create();
        label->setLineBreakMode(LineBreakMode::TruncateMiddle);
        setTitleView(label);
    }
    if (const auto label = std::dynamic_pointer_cast<Label>(titleView_)) {
        label->setText(title);
    }
    // A new text on an existing label does not go through changed(), so the superview is marked
    // here to be laid out again. A label not yet placed in a view has nothing to mark.
    if (const auto superview = titleView_->superview()) {
        superview->setNeedsLayout();
    }
}

std::string NavigationItem::swizzling_title() const {
    const auto label = std::dynamic_pointer_cast<Label>(titleView_);
    return label ? label->text() : std::string();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return leftItems_.empty() ? nullptr : leftItems_.front();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setLeftBarButtonItems(itemsOf(std::move(item)));
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    leftItems_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(itemsOf(std::move(item)));
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    rightItems_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplements) {
    leftItemsSupplementBackButton_ = supplements;
    changed();
}

// The bar is held weakly: an item without a bar, or one that outlives it, can still be changed and
// notifies nobody.
void NavigationItem::changed() {
    if (const auto bar = bar_.lock()) {
        bar->itemChanged(*this);
    }
}

}  // namespace parlivo::ui
