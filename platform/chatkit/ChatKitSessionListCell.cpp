/*
 * Builds and lays out one row of the conversation list. setUp creates the subviews without frames,
 * apart from the avatar, whose place is fixed; refresh fills in the texts and asks for a layout;
 * layoutSubviews then measures the time and the badge and gives the name and message the width
 * that is left. The avatar's tap is passed on to whichever handler is set at that moment.
 */
#include "platform/chatkit/ChatKitSessionListCell.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kSessionCellAvatarSide = 40;
// Above and below the avatar this gives 15 + 40 + 15 = 70, exactly kRowHeight; changing one of the
// three means changing the others.
constexpr double kSessionCellMargin = 15;
constexpr double kSessionCellBadgeSide = 20;

// 99 gives "99" and 100 gives "99+". Zero gives "0", which refresh hides.
std::string sessionCellBadgeText(std::int64_t unreadCount) {
    return unreadCount > 99 ? "99+" : std::to_string(unreadCount);
}

}  // namespace

void ChatKitSessionListCell::setUp() {
    TableViewCell::setUp();
    avatarImageView_ = ui::make<ChatKitAvatarView>(
        ui::Rect{kSessionCellMargin, kSessionCellMargin, kSessionCellAvatarSide, kSessionCellAvatarSide});
    avatarImageView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) {
        // Looked up at the time of the tap, so a reused cell needs a new handler but no new
        // recognizer.
        if (onTapAvatar_) {
            onTapAvatar_(*this);
        }
    });
    avatarImageView_->addGestureRecognizer(tap);
    contentView()->addSubview(avatarImageView_);

    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFontOfSize(15));
    contentView()->addSubview(nameLabel_);
    messageLabel_ = ui::Label::create();
    messageLabel_->setFont(ui::Font::systemFontOfSize(14));
    messageLabel_->setTextColor(ui::Color::grayColor());
    contentView()->addSubview(messageLabel_);
    badgeLabel_ = ui::Label::create();
    badgeLabel_->setFont(ui::Font::systemFontOfSize(12));
    badgeLabel_->setTextColor(ui::Color::whiteColor());
    badgeLabel_->setBackgroundColor(ui::Color::redColor());
    badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(badgeLabel_);
    timeLabel_ = ui::Label::create();
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextColor(ui::Color::grayColor());
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(timeLabel_);
}

void ChatKitSessionListCell::refresh(const std::string& name, const std::string& content,
                                     const std::string& time, std::int64_t unreadCount,
                                     const ChatKitInfo& avatar) {
    nameLabel_->setText(name);
    messageLabel_->setText(content);
    timeLabel_->setText(time);
    badgeLabel_->setText(sessionCellBadgeText(unreadCount));
    badgeLabel_->setHidden(unreadCount <= 0);
    avatarImageView_->setAvatarUrl_placeholder(avatar.avatarUrlString, avatar.avatarImageName);
    // The widths of the time and the badge depend on their texts, so new texts need a new layout.
    setNeedsLayout();
}

void ChatKitSessionListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    const double textLeft = kSessionCellMargin * 2 + kSessionCellAvatarSide;
    const double timeWidth = timeLabel_->sizeThatFits({0, 0}).width;
    timeLabel_->setFrame({width - kSessionCellMargin - timeWidth, kSessionCellMargin, timeWidth, 16});
    const double sideWidth = std::max(kSessionCellBadgeSide, timeWidth);
    // At a width of 375 with a time 60 wide, the text gets 375 - 70 - 30 - 60 = 215 and ends at
    // 285, a margin before the time at 300. A very narrow row gives 0 rather than a negative
    // width.
    const double textWidth = std::max(0.0, width - textLeft - kSessionCellMargin * 2 - sideWidth);
    nameLabel_->setFrame({textLeft, kSessionCellMargin, textWidth, 20});
    messageLabel_->setFrame({textLeft, kSessionCellMargin + 22, textWidth, 18});
    // The text gets 8 of padding in all, and the badge is never narrower than it is high: a text 7
    // wide gives 20, one 22 wide gives 30.
    const double badgeWidth = std::max(kSessionCellBadgeSide, badgeLabel_->sizeThatFits({0, 0}).width + 8);
    // The top is 70 - 15 - 20 = 35, so the badge ends at 55, level with the bottom of the avatar
    // and of the message.
    badgeLabel_->setFrame({width - kSessionCellMargin - badgeWidth,
                           kRowHeight - kSessionCellMargin - kSessionCellBadgeSide, badgeWidth,
                           kSessionCellBadgeSide});
}

}  // namespace parlivo
