/*
 * Draws the info band of a room tile: a dark upper part with the live status and the online count,
 * and a white strip below with the room's name. refresh sets the texts and sizes the labels to
 * them, then asks for a layout, which works from those sizes. A text changed without sizing its
 * label again would be placed by the old size.
 */
#include "messaging/rooms/views/KOVAChatroomListCellInfoView.h"

#include <cstdio>

#include "platform/im/ImChatroom.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kMargin = 8;
constexpr double kIconSide = 12;

std::shared_ptr<ui::Label> whiteLabel() {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(10));
    label->setTextColor(ui::Color::whiteColor());
    return label;
}

}  // namespace

void KOVAChatroomListCellInfoView::setUp() {
    View::setUp();
    // Black at 60 percent, so the cover behind the band shows through.
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.6));
    statusLabel_ = whiteLabel();
    addSubview(statusLabel_);
    iconImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("chatroom_onlinecount_room"));
    iconImageView_->setFrame({0, 0, kIconSide, kIconSide});
    addSubview(iconImageView_);
    countLabel_ = whiteLabel();
    addSubview(countLabel_);
    titleBackgroundView_ = ui::View::create();
    titleBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    // Added before the title label, which would otherwise be hidden behind the strip.
    addSubview(titleBackgroundView_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFontOfSize(13));
    addSubview(titleLabel_);
}

std::string KOVAChatroomListCellInfoView::countText(std::int64_t onlineUserCount) {
    // Exactly 10,000 is still written out in full; 10,001 already reads 1.0万.
    if (onlineUserCount <= 10000) {
        return std::to_string(onlineUserCount);
    }
    // Single precision, as the count has always been shown: 12,345 reads 1.2万.
    const float tenThousands = static_cast<float>(onlineUserCount) / 10000.0f;
    // Even the largest 64-bit count gives 15 digits, a point, one decimal and a three-byte
    // character, 21 bytes with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f万", static_cast<double>(tenThousands));
    return text;
}

void KOVAChatroomListCellInfoView::refresh(const ImChatroom& chatroom) {
    statusLabel_->setText("正在直播");
    statusLabel_->sizeToFit();
    countLabel_->setText(countText(chatroom.onlineUserCount));
    countLabel_->sizeToFit();
    titleLabel_->setText(chatroom.name);
    titleLabel_->sizeToFit();
    setNeedsLayout();
}

void KOVAChatroomListCellInfoView::layoutSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    // The middle of the part above the title strip: a band 60 high with a strip of 24 gives 18.
    const double bandMidY = (height - titleBackgroundViewHeight) / 2;
    const auto statusSize = statusLabel_->bounds().size;
    statusLabel_->setFrame({kMargin, bandMidY - statusSize.height / 2, statusSize.width, statusSize.height});
    const auto countSize = countLabel_->bounds().size;
    // Placed from the right edge inwards, so the count's frame must be set before the icon's,
    // which reads it. In a band 200 wide, a count 30 wide starts at 162 and the icon at 142.
    countLabel_->setFrame({width - kMargin - countSize.width, bandMidY - countSize.height / 2,
                           countSize.width, countSize.height});
    iconImageView_->setFrame(
        {countLabel_->frame().minX() - kMargin - kIconSide, bandMidY - kIconSide / 2, kIconSide, kIconSide});
    titleBackgroundView_->setFrame({0, height - titleBackgroundViewHeight, width, titleBackgroundViewHeight});
    // Only the fitted height is kept; the width is cut to the band less both margins, so a long
    // name cannot run past the edge.
    const double titleHeight = titleLabel_->bounds().size.height;
    titleLabel_->setFrame({kMargin, height - titleBackgroundViewHeight / 2 - titleHeight / 2,
                           width - 2 * kMargin, titleHeight});
}

}  // namespace parlivo
