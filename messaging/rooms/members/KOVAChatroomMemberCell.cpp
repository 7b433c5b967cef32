/*
 * Lays out one member row from left to right: badge if there is one, avatar, nickname. refresh
 * fills the views and sizes the badge and the name to their content, then asks for a layout;
 * layoutSubviews reads those sizes and only moves the two, so the sizing has to come first.
 */
#include "messaging/rooms/members/KOVAChatroomMemberCell.h"

#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImChatroomMember.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kMemberCellGap = 10;

}  // namespace

void KOVAChatroomMemberCell::setUp() {
    TableViewCell::setUp();
    avatarImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, avatarSide, avatarSide});
    contentView()->addSubview(avatarImageView_);
    roleImageView_ = ui::ImageView::create();
    // Hidden until a member is known, so an earlier layout leaves no gap for it.
    roleImageView_->setHidden(true);
    contentView()->addSubview(roleImageView_);
}

void KOVAChatroomMemberCell::refresh(const ImChatroomMember& member) {
    avatarImageView_->setAvatarUrl_placeholder(
        member.roomAvatar, ui::bundleImageName("avatar_user"));  // the default user avatar
    textLabel()->setText(member.roomNickname);
    textLabel()->sizeToFit();
    refreshRole(member);
    setNeedsLayout();
}

void KOVAChatroomMemberCell::refreshRole(const ImChatroomMember& member) {
    const char* badge =
        member.type == ImChatroomMemberTypeManager   ? ui::bundleImageName("chatroom_role_manager")
        : member.type == ImChatroomMemberTypeCreator ? ui::bundleImageName("chatroom_role_master")
                                                     : nullptr;
    // Set both ways, since a cell used again for an ordinary member must lose the badge of the one
    // before.
    roleImageView_->setHidden(badge == nullptr);
    if (badge != nullptr) {
        roleImageView_->setImage(ui::Image::imageNamed(badge));
        roleImageView_->sizeToFit();
    }
}

void KOVAChatroomMemberCell::layoutSubviews() {
    // The base class goes first, so that the frames set below are the ones that stay.
    TableViewCell::layoutSubviews();
    const double middle = contentView()->bounds().size.height / 2;
    double left = kMemberCellGap;
    // With a badge 16 wide, it starts at 10, the avatar at 36 and the name at 82. Without one, the
    // avatar starts at 10 and the name at 56.
    if (!roleImageView_->isHidden()) {
        auto role = roleImageView_->frame();
        role.origin = {left, middle - role.size.height / 2};
        roleImageView_->setFrame(role);
        left = role.maxX() + kMemberCellGap;
    }
    avatarImageView_->setFrame({left, middle - avatarSide / 2, avatarSide, avatarSide});
    auto name = textLabel()->frame();
    name.origin = {avatarImageView_->frame().maxX() + kMemberCellGap, middle - name.size.height / 2};
    textLabel()->setFrame(name);
}

}  // namespace parlivo
