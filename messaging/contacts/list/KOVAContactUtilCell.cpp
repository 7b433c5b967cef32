/*
 * Fills a utility row from its item and places the icon and badge. Refreshing stores the item,
 * sets the contents and requests a layout pass, where both are centred vertically at their current
 * sizes.
 */
#include "messaging/contacts/list/KOVAContactUtilCell.h"

#include "messaging/contacts/list/KOVAContactItem.h"
#include "messaging/views/KOVABadgeView.h"
#include "platform/core/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kUtilCellIconLeft = 10;
constexpr double kUtilCellBadgeRightInset = 50;

}  // namespace

void KOVAContactUtilCell::setUp() {
    TableViewCell::setUp();
    // Made once per cell, so refreshing and layout can use the badge without a null check.
    badgeView_ = KOVABadgeView::viewWithBadgeTip("");
    addSubview(badgeView_);
}

void KOVAContactUtilCell::refreshWithContactItem(const std::shared_ptr<KOVAContactItem>& item) {
    data_ = item;
    if (!item) {
        return;
    }
    textLabel()->setText(item->nick());
    textLabel()->sizeToFit();
    imageView()->setImage(item->icon());
    const auto badge = item->badge();
    // The badge text is judged as a number: "3" shows the badge, "0" hides it.
    badgeView_->setHidden(text::integerValue(badge) == 0);
    badgeView_->setBadgeValue(badge);
    setNeedsLayout();
}

void KOVAContactUtilCell::onPressUtilImage() {
    if (const auto delegate = delegate_.lock(); delegate && data_) {
        delegate->onPressUtilImage(data_->nick());
    }
}

void KOVAContactUtilCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double height = bounds().size.height;
    auto icon = imageView()->frame();
    icon.origin = {kUtilCellIconLeft, (height - icon.size.height) / 2};
    imageView()->setFrame(icon);
    auto badge = badgeView_->frame();
    // The inset is kept free to the right of the badge: in a cell 320 wide, a badge 20 wide starts
    // at 320 - 50 - 20 = 250.
    badge.origin = {bounds().size.width - kUtilCellBadgeRightInset - badge.size.width,
                    (height - badge.size.height) / 2};
    badgeView_->setFrame(badge);
}

}  // namespace parlivo
