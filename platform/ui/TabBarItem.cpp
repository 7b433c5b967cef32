/*
 * Holds what one tab shows and passes changes on to its bar. The setters store the value and call
 * changed, which hands the item to the bar's itemChanged if the bar is still alive.
 */
#include "platform/ui/TabBarItem.h"

#include "platform/ui/TabBar.h"

namespace parlivo::ui {

std::shared_ptr<TabBarItem> TabBarItem::withTitle_image_selectedImage(std::string title, ImagePtr image,
                                                                      ImagePtr selectedImage) {
    // The fields are filled directly, without the setters, because a new item has no bar to tell.
    auto item = std::make_shared<TabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

void TabBarItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void TabBarItem::setImage(ImagePtr image) {
    image_ = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(ImagePtr image) {
    selectedImage_ = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> value) {
    badgeValue_ = std::move(value);
    changed();
}

TextAttributes TabBarItem::titleTextAttributesForState(unsigned state) const {
    // The match is on the exact state value, and the sets are not merged: a Selected set with only
    // a colour does not take its font from key 0.
    if (const auto found = titleTextAttributes_.find(state); found != titleTextAttributes_.end()) {
        return found->second;
    }
    const auto normal = titleTextAttributes_.find(0);
    return normal == titleTextAttributes_.end() ? TextAttributes{} : normal->second;
}

void TabBarItem::setTitleTextAttributes_forState(TextAttributes attributes, unsigned state) {
    titleTextAttributes_[state] = std::move(attributes);
    changed();
}

void TabBarItem::changed() {
    // The pointer is weak because the bar owns its items. An item without a bar just keeps the new
    // value.
    if (const auto bar = bar_.lock()) {
        bar->itemChanged(*this);
    }
}

}  // namespace parlivo::ui
