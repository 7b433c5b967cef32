/*
 * Draws a card with an avatar at the left, a name and an online count beside it, and a thin line
 * along the top and bottom edges. setUp builds the subviews, refresh_chatroom fills them from a
 * member and a room, and layoutSubviews places them. Text sizes pass from refresh to layout
 * through the labels' own bounds, which is why each label is sized right after its text is set.
 */
#include "messaging/rooms/views/KOVALiveMasterInfoView.h"

#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImChatroom.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kMasterGap = 10;
constexpr double kMasterIconSide = 20;
constexpr double kSepHeight = 0.5;

// Makes a new view on each call, since the card shows two lines at once. The line has no frame
// until layoutSubviews gives it one.
std::shared_ptr<ui::View> separator() {
    auto line = ui::View::create();
    line->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(203 / 255.0, 208 / 255.0, 216 / 255.0, 1));
    return line;
}

}  // namespace

void KOVALiveMasterInfoView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    avatarImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, avatarWidth, avatarWidth});
    addSubview(avatarImageView_);
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFontOfSize(15));
    addSubview(nameLabel_);
    countIconImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("chatroom_onlinecount_room"));
    countIconImageView_->setFrame({0, 0, kMasterIconSide, kMasterIconSide});
    addSubview(countIconImageView_);
    countLabel_ = ui::Label::create();
    countLabel_->setFont(ui::Font::systemFontOfSize(13));
    addSubview(countLabel_);
    topSep_ = separator();
    addSubview(topSep_);
    bottomSep_ = separator();
    addSubview(bottomSep_);
}

void KOVALiveMasterInfoView::refresh_chatroom(const ImChatroomMember& member, const ImChatroom& chatroom) {
    avatarImageView_->setAvatarUrl_placeholder(member.roomAvatar, "");
    nameLabel_->setText("主播 :  " + member.roomNickname);
    nameLabel_->sizeToFit();
    countLabel_->setText(std::to_string(chatroom.onlineUserCount));
    countLabel_->sizeToFit();
    setNeedsLayout();
}

void KOVALiveMasterInfoView::layoutSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    // A card 75 high gives (75 - 55) / 2 = 10. Below 55 the top turns negative and the avatar
    // sticks out equally above and below.
    const double avatarTop = (height - avatarWidth) / 2;
    avatarImageView_->setFrame({kMasterGap, avatarTop, avatarWidth, avatarWidth});
    const double textLeft = kMasterGap + avatarWidth + kMasterGap;
    const auto nameSize = nameLabel_->bounds().size;
    nameLabel_->setFrame({textLeft, avatarTop, nameSize.width, nameSize.height});
    // Lines the icon's bottom up with the avatar's: with the avatar at 10, the icon starts at 10 +
    // 55 - 20 = 45 and both end at 65. The name lines up with the avatar's top instead.
    const double iconTop = avatarTop + avatarWidth - kMasterIconSide;
    countIconImageView_->setFrame({textLeft, iconTop, kMasterIconSide, kMasterIconSide});
    const auto countSize = countLabel_->bounds().size;
    // Centres the count on the icon: a text 16 high sits 2 below the icon's top.
    countLabel_->setFrame({textLeft + kMasterIconSide + kMasterGap,
                           iconTop + (kMasterIconSide - countSize.height) / 2, countSize.width,
                           countSize.height});
    topSep_->setFrame({0, 0, width, kSepHeight});
    // Kept inside the bounds: a card 75 high has this line at 74.5.
    bottomSep_->setFrame({0, height - kSepHeight, width, kSepHeight});
}

}  // namespace parlivo
