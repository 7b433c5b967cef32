/*
 * Shows one found message in a row whose height was computed beforehand by
 * KOVASearchLocalHistoryObject. The work is split in two: refresh() fills the views and settles
 * their sizes, then layoutSubviews() keeps those sizes and only assigns positions. The labels' own
 * frames carry the sizes from one step to the other. The text hangs from the bottom edge, so it
 * meets the space reserved above it only when the row has the height stored in uiHeight.
 */
#include "messaging/search/KOVASearchMessageContentCell.h"

#include <algorithm>
#include <limits>

#include "messaging/chat/KOVASessionUtil.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kContentAvatarSize = 30;
constexpr double kContentCellMargin = 15;
constexpr double kTop = 10;
constexpr double kNameGap = 10;
constexpr double kContentTextBottom = 8;
constexpr double kContentMinTextHeight = 15;

// Must stay equal to the width in calculateHistoryItemHeight(). A narrower limit here could wrap
// the text into more lines than the row was measured for.
double textWidthLimit() {
    return 260 * ui::Screen::mainScreen().bounds().size.width / 320;
}

}  // namespace

void KOVASearchMessageContentCell::setUp() {
    TableViewCell::setUp();
    avatar_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kContentAvatarSize, kContentAvatarSize});
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFontOfSize(13));
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(ui::Font::systemFontOfSize(12));
    contentLabel_->setTextColor(ui::Color::grayColor());
    contentLabel_->setNumberOfLines(0);
    timeLabel_ = ui::Label::create();
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{avatar_, titleLabel_, contentLabel_, timeLabel_}) {
        addSubview(view);
    }
}

// The object must hold a message, since it is dereferenced unchecked; an entrance row's object has
// none. A sender without known info gets an empty name and no avatar image.
void KOVASearchMessageContentCell::refresh(const KOVASearchLocalHistoryObject& object) {
    object_ = object;
    const auto& message = *object.message();
    const auto info = ChatKit::shared().infoByUser(message.from, std::nullopt);
    avatar_->setAvatarUrl_placeholderImage(info ? info->avatarUrlString : "",
                                           info ? info->avatarImage : nullptr);
    titleLabel_->setText(info ? info->showName : "");
    contentLabel_->setText(message.text);
    timeLabel_->setText(KOVASessionUtil::showTime_showDetail(message.timestamp, true));
    titleLabel_->sizeToFit();
    const auto text = contentLabel_->sizeThatFits({textWidthLimit(), std::numeric_limits<double>::max()});
    // Only the size matters here, as layoutSubviews() sets the origin. The minimum of 15 matches
    // the one in the row's height, so a short text takes exactly the room kept for it.
    contentLabel_->setFrame({0, 0, text.width, std::max(kContentMinTextHeight, text.height)});
    timeLabel_->sizeToFit();
    // New text changes the sizes that the positions depend on, so a reused cell has to be laid out
    // again even if its bounds stay the same.
    setNeedsLayout();
}

void KOVASearchMessageContentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto size = bounds().size;
    avatar_->setFrame({kContentCellMargin, kTop, kContentAvatarSize, kContentAvatarSize});
    // The name and the text share this left edge: 15 + 30 + 10 = 55.
    const double nameLeft = avatar_->frame().maxX() + kNameGap;
    const auto name = titleLabel_->frame().size;
    titleLabel_->setFrame({nameLeft, kTop, name.width, name.height});
    const auto text = contentLabel_->frame().size;
    // In a row 81 high with a text 43 high the top is 81 - 8 - 43 = 30, just the space left above
    // the text when the row was measured.
    contentLabel_->setFrame(
        {nameLeft, size.height - kContentTextBottom - text.height, text.width, text.height});
    const auto time = timeLabel_->frame().size;
    timeLabel_->setFrame({size.width - kContentCellMargin - time.width, kTop, time.width, time.height});
}

}  // namespace parlivo
