/*
 * Lays out a team's avatar beside its name and id in a strip of fixed height. Creation builds the
 * subviews before the first refresh fills them, and later refreshes reuse the same views. A tap on
 * the avatar goes through a transparent-sized button laid over it to a weakly held delegate.
 */
#include "platform/chatkit/teamcard/ChatKitAdvancedTeamCardHeader.h"

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kTeamHeaderAvatarSide = 60;
constexpr double kTeamHeaderMargin = 15;
// Leaves 15 above and below the avatar, (90 - 60) / 2, the same as the side margin.
constexpr double kTeamHeaderHeight = 90;

}  // namespace

std::shared_ptr<ChatKitAdvancedTeamCardHeader> ChatKitAdvancedTeamCardHeader::initWithTeam(
    const ImTeam& team) {
    auto header = ui::make<ChatKitAdvancedTeamCardHeader>(ui::Rect{});
    // Writes to the subviews that setUp makes, so it can only follow construction.
    header->refresh(team);
    return header;
}

void ChatKitAdvancedTeamCardHeader::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    // Created at full size because the avatar view takes its corner radius from its bounds during
    // its own setUp.
    avatar_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kTeamHeaderAvatarSide, kTeamHeaderAvatarSide});
    addSubview(avatar_);
    auto touch = ui::Button::create({0, 0, kTeamHeaderAvatarSide, kTeamHeaderAvatarSide});
    touch->setAccessibilityIdentifier("teamAvatar");
    // The button gets only a weak reference to this view, which owns it through the avatar; a
    // strong one would form a cycle.
    touch->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) {
        if (const auto listener = delegate_.lock()) {
            listener->onTouchAvatar();
        }
    });
    // The button lies inside the image view, which has to accept touches for a tap to reach it.
    avatar_->setUserInteractionEnabled(true);
    avatar_->addSubview(touch);
    titleLabel_ = ui::Label::create({});
    titleLabel_->setFont(ui::Font::systemFontOfSize(17));
    addSubview(titleLabel_);
    numberLabel_ = ui::Label::create({});
    numberLabel_->setFont(ui::Font::systemFontOfSize(13));
    numberLabel_->setTextColor(ui::Color::grayColor());
    addSubview(numberLabel_);
}

void ChatKitAdvancedTeamCardHeader::refresh(const ImTeam& team) {
    avatar_->setAvatarUrl_placeholder(team.avatarUrl, ui::bundleImageName("avatar_team"));
    titleLabel_->setText(team.teamName);
    numberLabel_->setText(team.teamId);
    setNeedsLayout();
}

ui::Size ChatKitAdvancedTeamCardHeader::sizeThatFits(ui::Size size) const {
    return {size.width, kTeamHeaderHeight};
}

void ChatKitAdvancedTeamCardHeader::layoutSubviews() {
    View::layoutSubviews();
    const double top = (bounds().height() - kTeamHeaderAvatarSide) / 2;
    avatar_->setFrame({kTeamHeaderMargin, top, kTeamHeaderAvatarSide, kTeamHeaderAvatarSide});
    // Margin, avatar and margin again: 2 * 15 + 60 = 90. A header 320 wide leaves 320 - 90 - 15 =
    // 215 for the text.
    const double textX = 2 * kTeamHeaderMargin + kTeamHeaderAvatarSide;
    const double textWidth = bounds().width() - textX - kTeamHeaderMargin;
    // At the height of 90, top is 15, so the name spans 23 to 45 and the id 49 to 67, both within
    // the avatar's 15 to 75.
    titleLabel_->setFrame({textX, top + 8, textWidth, 22});
    numberLabel_->setFrame({textX, top + 34, textWidth, 18});
}

}  // namespace parlivo
