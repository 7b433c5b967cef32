/*
 * Keeps a bar item's data and the plain button that stands for it in step. The factories fill the
 * fields and register the action. barView() makes the button on demand, and from then on the
 * setters for title, image and enabled flag push their values to it through updatePlainButton(). A
 * tap travels from the button's touch event to sendAction(), which passes this item to the
 * registered actions if it is enabled.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

namespace parlivo::ui {

namespace {

// The one event under which actions are filed. Adding, removing and sending must agree on it, or
// an action would never be found.
constexpr unsigned kTriggered = 1;
constexpr double kSystemIconSize = 22;

}  // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle_style_target_action(std::string title, Style style,
                                                                            std::weak_ptr<const void> owner,
                                                                            Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->addTarget(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage_style_target_action(ImagePtr image, Style style,
                                                                            std::weak_ptr<const void> owner,
                                                                            Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->addTarget(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withBarButtonSystemItem_target_action(
    SystemItem systemItem, std::weak_ptr<const void> owner, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    switch (systemItem) {
        case SystemItem::Action:
            item->systemItemName_ = "action";
            break;
    }
    // The name has to be set by now: the image is made with it, and barView() later uses it as the
    // accessibility identifier.
    item->image_ = Image::imageWithSize({kSystemIconSize, kSystemIconSize}, item->systemItemName_);
    item->addTarget(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    updatePlainButton();
}

void BarButtonItem::setImage(ImagePtr image) {
    image_ = std::move(image);
    updatePlainButton();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    // Takes effect at the next barView() call. A plain button made earlier is kept and is returned
    // again once the custom view is set back to null.
    customView_ = std::move(view);
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updatePlainButton();
}

void BarButtonItem::addTarget(std::weak_ptr<const void> owner, Action action) {
    // Calling an empty std::function throws, so an empty action is not registered at all.
    if (action) {
        targets_.add(std::move(owner), kTriggered, std::move(action));
    }
}

void BarButtonItem::removeTarget(const void* owner) {
    targets_.remove(owner, kTriggered);
}

void BarButtonItem::sendAction() {
    if (enabled_) {
        targets_.send(kTriggered, *this);
    }
}

std::shared_ptr<View> BarButtonItem::barView() {
    if (customView_) {
        return customView_;
    }
    if (!plainButton_) {
        plainButton_ = Button::buttonWithType(Button::Type::System);
        plainButton_->setAccessibilityIdentifier(systemItemName_);
        // The button belongs to the item, so a strong capture here would form a cycle and neither
        // would be freed. The weak pointer works only if a shared_ptr owns the item; otherwise
        // taps do nothing.
        plainButton_->addTarget(plainButton_, TouchUpInside, [item = weak_from_this()](Control&) {
            if (const auto alive = item.lock()) {
                alive->sendAction();
            }
        });
        // The setters skip a button that does not exist yet, so everything set so far is copied
        // now.
        updatePlainButton();
    }
    return plainButton_;
}

void BarButtonItem::updatePlainButton() {
    if (!plainButton_) {
        return;
    }
    // An empty title becomes nullopt, which removes the stored Normal title instead of storing an
    // empty string.
    plainButton_->setTitle_forState(title_.empty() ? std::nullopt : std::optional(title_),
                                    ControlStateNormal);
    plainButton_->setImage_forState(image_, ControlStateNormal);
    plainButton_->setEnabled(enabled_);
    plainButton_->sizeToFit();
    // The new size can shift the neighbouring items, so the view holding the button must lay out
    // again.
    if (const auto bar = plainButton_->superview()) {
        bar->setNeedsLayout();
    }
}

}  // namespace parlivo::ui
