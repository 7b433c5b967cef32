/*
 * Lays out a contact row and passes taps on its avatar to a delegate. refreshUser fills the row
 * and remembers the member's id, which a later tap reports.
 */
#include "platform/chatkit/ChatKitContactDataCell.h"

#include <algorithm>

#include "platform/chatkit/ChatKitGroupMember.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kContactCellAvatarLeft = 15;
constexpr double kContactCellNameGap = 10;

}  // namespace

void ChatKitContactDataCell::setUp() {
    TableViewCell::setUp();
    avatarView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSize, kAvatarSize});
    avatarView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The target is passed weakly: the cell owns the avatar view and its recognizer, so a strong
    // reference back would keep the cell alive for good.
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { avatarTapped(); });
    avatarView_->addGestureRecognizer(tap);
    contentView()->addSubview(avatarView_);
}

// A null member clears the id, name and avatar, so a reused row shows nothing of its previous
// member.
void ChatKitContactDataCell::refreshUser(const std::shared_ptr<ChatKitGroupMember>& member) {
    memberId_ = member ? member->memberId() : std::string();
    textLabel()->setText(member ? member->showName() : std::string());
    avatarView_->setAvatarUrl_placeholderImage(member ? member->avatarUrl() : std::string(),
                                               member ? member->avatarImage() : nullptr);
    setNeedsLayout();
}

void ChatKitContactDataCell::avatarTapped() {
    if (const auto delegate = delegate_.lock()) {
        delegate->onPressAvatar(memberId_);
    }
}

void ChatKitContactDataCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    avatarView_->setFrame(
        {kContactCellAvatarLeft, (bounds.size.height - kAvatarSize) / 2, kAvatarSize, kAvatarSize});
    // The name starts at 15 + 40 + 10 = 65; a 320-wide row leaves it 255, and one narrower than 65
    // leaves 0.
    const double nameLeft = kContactCellAvatarLeft + kAvatarSize + kContactCellNameGap;
    textLabel()->setFrame({nameLeft, 0, std::max(0.0, bounds.size.width - nameLeft), bounds.size.height});
}

}  // namespace parlivo
