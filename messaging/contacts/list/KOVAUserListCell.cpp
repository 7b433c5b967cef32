#include "messaging/contacts/list/KOVAUserListCell.h"

#include <algorithm>

#include "messaging/session/KOVASessionUtil.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kUserListSepHeight = 0.5;
constexpr double kUserListAvatarLeft = 15;
constexpr double kUserListTextGap = 20;

}  // namespace

void KOVAUserListCell::setUp() {
    TableViewCell::setUp();
    avatarImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSide, kAvatarSide});
    avatarImageView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { onTouchAvatar(); });
    avatarImageView_->addGestureRecognizer(tap);
    addSubview(avatarImageView_);
    sep_ = ui::make<ui::View>(ui::Rect{0, 0, 0, kUserListSepHeight});
    sep_->setBackgroundColor(ui::Color::lightGrayColor());
    addSubview(sep_);
}

void KOVAUserListCell::onTouchAvatar() {
    const auto delegate = delegate_.lock();
    if (delegate && member_) {
        delegate->didTouchUserListAvatar(member_->info.infoId);
    }
}

void KOVAUserListCell::refreshWithMember(std::shared_ptr<KOVAContactDataMember> member) {
    member_ = std::move(member);
    if (!member_) {
        return;
    }
    textLabel()->setText(KOVASessionUtil::showNick_inSession(member_->userId(), std::nullopt));
    textLabel()->sizeToFit();
    avatarImageView_->setAvatarUrl_placeholder(member_->info.avatarUrlString, member_->info.avatarImageName);
    setNeedsLayout();
}

void KOVAUserListCell::setSelected_animated(bool, bool) {}

void KOVAUserListCell::setHighlighted_animated(bool, bool) {}

void KOVAUserListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    const double width = bounds.width();
    const double height = bounds.height();
    avatarImageView_->setFrame({kUserListAvatarLeft, (height - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
    auto& label = *textLabel();
    const ui::Size fitted = label.frame().size;
    const double labelWidth = std::min(fitted.width, width * 210 / 320);
    label.setFrame({avatarImageView_->frame().maxX() + kUserListTextGap, (height - fitted.height) / 2,
                    labelWidth, fitted.height});
    sep_->setFrame({kAvatarSide + 25, height - 2 * kUserListSepHeight,
                    width - 15 - kAvatarSide - kUserListTextGap, kUserListSepHeight});
}

}  // namespace parlivo
