/*
 * Draws one user row and reports avatar taps. setUp builds the subviews once, refreshWithMember
 * fills them and asks for layout, and layoutSubviews places them from the current bounds. The
 * member kept by the last refresh is the one a tap reports.
 */
#include "messaging/contacts/list/KOVAUserListCell.h"

#include <algorithm>

#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kUserListAvatarLeft = 15;
constexpr double kUserListNameGap = 20;
constexpr double kUserListSepHeight = 0.5;
// The name takes at most this share of the row.
constexpr double kUserListNameShare = 210.0 / 320.0;

}  // namespace

void KOVAUserListCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    avatarImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSize, kAvatarSize});
    avatarImageView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The target is held weakly, so the recognizer does not keep its own cell alive.
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { avatarTouched(); });
    avatarImageView_->addGestureRecognizer(tap);
    addSubview(avatarImageView_);
    sep_ = ui::make<ui::View>(ui::Rect{0, 0, 0, kUserListSepHeight});
    sep_->setBackgroundColor(ui::Color::lightGrayColor());
    addSubview(sep_);
}

void KOVAUserListCell::refreshWithMember(const std::shared_ptr<KOVAContactDataMember>& member) {
    // A null member is stored too: it silences avatar taps, while the name and picture stay as
    // they were.
    member_ = member;
    if (!member) {
        return;
    }
    textLabel()->setText(KOVASessionUtil::showNick_inSession(member->userId(), std::nullopt));
    textLabel()->sizeToFit();
    avatarImageView_->setAvatarUrl_placeholderImage(member->info.avatarUrlString, member->info.avatarImage);
    setNeedsLayout();
}

void KOVAUserListCell::avatarTouched() {
    // Does nothing once the delegate is gone or while no member is set.
    if (const auto delegate = delegate_.lock(); delegate && member_) {
        delegate->didTouchUserListAvatar(member_->info.infoId);
    }
}

void KOVAUserListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto size = bounds().size;
    avatarImageView_->setFrame(
        {kUserListAvatarLeft, (size.height - kAvatarSize) / 2, kAvatarSize, kAvatarSize});
    // The base layout stretches the label across the row: the name keeps its fitted size.
    const auto fitted = textLabel()->sizeThatFits({0, 0});
    // In a row 320 wide the name starts at 15 + 40 + 20 = 75 and is at most 210 wide, so it ends
    // by 285.
    const double nameWidth = std::min(fitted.width, size.width * kUserListNameShare);
    textLabel()->setFrame({kUserListAvatarLeft + kAvatarSize + kUserListNameGap,
                           (size.height - fitted.height) / 2, nameWidth, fitted.height});
    // At width 320 the line runs from 65 for 245 points; max keeps the width from going negative
    // in a very narrow row.
    sep_->setFrame({kAvatarSize + 25, size.height - 2 * kUserListSepHeight,
                    std::max(0.0, size.width - 15 - kAvatarSize - 20), kUserListSepHeight});
}

}  // namespace parlivo
