/*
 * Works out how tall a found message's row must be, from its text alone and before any cell
 * exists. The constructor stores the message and measures at once, leaving the result in uiHeight.
 * The measurement repeats the font, line count and width that KOVASearchMessageContentCell uses to
 * draw the text, so the two must change together.
 */
#include "messaging/search/KOVASearchLocalHistoryObject.h"

#include <algorithm>
#include <limits>

#include "platform/im/ImMessage.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kTextTop = 30;
constexpr double kMinTextHeight = 15;
constexpr double kTextBottom = 8;

}  // namespace

KOVASearchLocalHistoryObject::KOVASearchLocalHistoryObject(std::shared_ptr<ImMessage> message)
    : message_(std::move(message)) {
    calculateHistoryItemHeight();
}

// On a screen 320 wide the text wraps at 260. A measured height of 14 is raised to 15 and gives 30
// + 15 + 8 = 53, while one of 43 gives 81. A null message is measured as empty text. The height is
// not refreshed by itself, so call this again if the text changes.
void KOVASearchLocalHistoryObject::calculateHistoryItemHeight() {
    const double width = 260 * ui::Screen::mainScreen().bounds().size.width / 320;
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setNumberOfLines(0);
    label->setText(message_ ? message_->text : "");
    const double height = label->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
    uiHeight = kTextTop + std::max(kMinTextHeight, height) + kTextBottom;
}

}  // namespace parlivo
