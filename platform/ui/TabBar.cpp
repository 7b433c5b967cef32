/*
 * Builds one button per tab item and keeps the buttons in step with the items and the selection.
 * setItems_animated fills items_ and buttons_ together, and refreshButtons and layoutSubviews rely
 * on the two lists matching index by index. A change of the items, the selection or the unselected
 * colour ends in refreshButtons, which first sets each button's selected state and then has it
 * show its item. A tap takes the longer path through buttonTapped, which asks the delegate,
 * selects and then tells the delegate.
 */
#include "platform/ui/TabBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"

namespace parlivo::ui {

namespace {

constexpr double kImageSide = 30;
constexpr double kTabTitleHeight = 12;
constexpr double kBadgeHeight = 18;

Color defaultUnselectedColor() {
    return Color::colorWithWhite_alpha(146.0 / 255, 1);
}

// One tab's button: the item's image, its title and its badge.
class TabBarButton : public Control {
  public:
    using Control::Control;
    std::string kindName() const override { return "TabBarButton"; }

    // Shows the item as it stands, in the colour for its state.
    void show(const TabBarItem& item, const Color& selectedColor, const Color& unselectedColor) {
        // The state is read here rather than passed in, so refreshButtons must call setSelected
        // before show.
        const bool selected = isSelected();
        imageView_->setImage(selected && item.selectedImage() ? item.selectedImage() : item.image());
        const TextAttributes attributes =
            item.titleTextAttributesForState(selected ? ControlStateSelected : ControlStateNormal);
        titleLabel_->setText(item.title());
        titleLabel_->setFont(attributes.font.value_or(Font::systemFontOfSize(10)));
        // A colour in the item's own title attributes wins over both tints; the tint is only the
        // fallback.
        titleLabel_->setTextColor(
            attributes.foregroundColor.value_or(selected ? selectedColor : unselectedColor));
        badge_->setHidden(!item.badgeValue());
        badgeLabel_->setText(item.badgeValue().value_or(""));
        setNeedsLayout();
    }

    void layoutSubviews() override {
        Control::layoutSubviews();
        const Size size = bounds().size;
        Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
        // Each side is capped on its own, so the proportions can change: a 40 × 20 image gets a 30
        // × 20 frame.
        imageSize = {std::min(imageSize.width, kImageSide), std::min(imageSize.height, kImageSide)};
        imageView_->setFrame({(size.width - imageSize.width) / 2, 4, imageSize.width, imageSize.height});
        titleLabel_->setFrame({0, size.height - kTabTitleHeight - 3, size.width, kTabTitleHeight});
        // Five points of room on either side of the text, but never narrower than high: text 6
        // wide gives max(18, 16) = 18, a circle with the corner radius of 9, and text 20 wide
        // gives 30.
        const double badgeWidth = std::max(kBadgeHeight, badgeLabel_->sizeThatFits({}).width + 10);
        badge_->setFrame({size.width / 2 + 6, 2, badgeWidth, kBadgeHeight});
        badgeLabel_->setFrame({0, 0, badgeWidth, kBadgeHeight});
    }

  protected:
    void setUp() override {
        Control::setUp();
        imageView_ = ImageView::create();
        titleLabel_ = Label::create();
        titleLabel_->setTextAlignment(TextAlignment::Center);
        badge_ = View::create();
        badge_->setAccessibilityIdentifier("badge");
        badge_->setBackgroundColor(Color::redColor());
        badge_->layer().setCornerRadius(kBadgeHeight / 2);
        // Without this the badge, which lies over the button, could take a tap meant for the tab.
        badge_->setUserInteractionEnabled(false);
        badgeLabel_ = Label::create();
        badgeLabel_->setFont(Font::systemFontOfSize(13));
        badgeLabel_->setTextColor(Color::whiteColor());
        badgeLabel_->setTextAlignment(TextAlignment::Center);
        badge_->addSubview(badgeLabel_);
        addSubview(imageView_);
        addSubview(titleLabel_);
        addSubview(badge_);
    }

    void stateChanged() override {
        Control::stateChanged();
        setNeedsLayout();
    }

  private:
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> badge_;
    std::shared_ptr<Label> badgeLabel_;
};

}  // namespace

TabBar::TabBar(const Rect& frame) : View(frame) {}

// Replaces all buttons at once; animated has no effect. The items must not be null, and the bar
// must already be owned by a shared pointer, since sharedAs is used for the items and the tap
// handlers.
void TabBar::setItems_animated(std::vector<std::shared_ptr<TabBarItem>> items, bool animated) {
    (void)animated;
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        item->setBar(sharedAs<TabBar>());
        auto button = make<TabBarButton>();
        // The handler holds the bar and the item weakly. The bar owns the button, so a strong
        // pointer to the bar in here would keep the two alive through each other.
        button->addTarget(button, TouchUpInside,
                          [bar = std::weak_ptr(sharedAs<TabBar>()), item = std::weak_ptr(item)](Control&) {
                              const auto aliveBar = bar.lock();
                              const auto aliveItem = item.lock();
                              if (aliveBar && aliveItem) {
                                  aliveBar->buttonTapped(aliveItem.get());
                              }
                          });
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    // The selection survives only if the same item object is among the new ones; an equal title is
    // not enough.
    if (std::find(items_.begin(), items_.end(), selectedItem()) == items_.end()) {
        selectedItem_.reset();
    }
    refreshButtons();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
    // An item that is not on this bar clears the selection instead of being kept, and so does
    // null.
    selectedItem_ = std::find(items_.begin(), items_.end(), item) == items_.end() ? nullptr : item;
    refreshButtons();
}

void TabBar::setUnselectedItemTintColor(std::optional<Color> color) {
    unselectedItemTintColor_ = std::move(color);
    refreshButtons();
}

void TabBar::itemChanged(const TabBarItem& item) {
    // An item can still point at this bar after it was replaced, so its changes are ignored unless
    // it is in items_.
    if (std::any_of(items_.begin(), items_.end(), [&](const auto& entry) { return entry.get() == &item; })) {
        refreshButtons();
    }
}

void TabBar::refreshButtons() {
    const auto selected = selectedItem();
    const Color unselectedColor = unselectedItemTintColor_.value_or(defaultUnselectedColor());
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto& button = static_cast<TabBarButton&>(*buttons_[index]);
        button.setSelected(items_[index] == selected);
        button.show(*items_[index], tintColor(), unselectedColor);
    }
    setNeedsLayout();
}

void TabBar::buttonTapped(const TabBarItem* tapped) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == tapped; });
    if (found == items_.end()) {
        return;
    }
    // A copy, not a reference into items_: the delegate may replace the items while it is being
    // asked, which would leave the iterator dangling.
    const auto item = *found;
    const auto delegate = delegate_.lock();
    if (delegate && !delegate->tabBar_shouldSelectItem(*this, *item)) {
        return;
    }
    // The bar already shows the new selection when the delegate is told, even if the tapped item
    // was selected before.
    setSelectedItem(item);
    if (delegate) {
        delegate->tabBar_didSelectItem(*this, *item);
    }
}

void TabBar::layoutSubviews() {
    View::layoutSubviews();
    if (buttons_.empty()) {
        return;
    }
    const Size size = bounds().size;
    // Five buttons on a bar 375 wide get 75 each, so the third starts at 150.
    const double width = size.width / static_cast<double>(buttons_.size());
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        buttons_[index]->setFrame({width * static_cast<double>(index), 0, width, size.height});
    }
}

}  // namespace parlivo::ui
