#include "messaging/custom/KOVAWhiteboardAttachment.h"

#include <limits>

#include "messaging/custom/KOVACustomMessageKind.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RichLabel.h"

namespace parlivo {

namespace {

constexpr const char* kWhiteboardAttachmentIcon = ui::bundleImageName("icon_whiteboard_session_msg");

bool isEndedWhiteboard(std::int64_t flag) {
    return flag == 1;
}

}  // namespace

std::string KOVAWhiteboardAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageWhiteboard, Value{{"flag", flag}});
}

std::optional<std::string> KOVAWhiteboardAttachment::formatedMessage() const {
    switch (flag) {
        case 0:
            return "我发起了白板演示";
        case 1:
            return "白板演示已结束";
        default:
            return "";
    }
}

std::string KOVAWhiteboardAttachment::cellContent(const ImMessage& message) {
    (void)message;
    return isEndedWhiteboard(flag) ? "ChatKitNotificationContentView" : "KOVASessionWhiteBoardContentView";
}

ui::Size KOVAWhiteboardAttachment::contentSize_cellWidth(const ImMessage& message, double cellWidth) {
    (void)message;
    if (isEndedWhiteboard(flag)) {
        return {cellWidth, 40};
    }
    // The text wraps within the screen less the avatars and the bubble's margins, and stands
    // right of the icon.
    const auto label = RichLabel::create();
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setText(formatedMessage().value_or(""));
    const double limit = ui::Screen::mainScreen().bounds().size.width - 130 - 14 - 14;
    const auto text = label->sizeThatFits({limit, std::numeric_limits<double>::max()});
    return {text.width + sizeOf(ui::Image::imageNamed(kWhiteboardAttachmentIcon)).width + 10, text.height};
}

ui::EdgeInsets KOVAWhiteboardAttachment::contentViewInsets(const ImMessage& message) {
    if (isEndedWhiteboard(flag)) {
        return {};
    }
    return bubbleInsets(message, {11, 11, 9, 15}, {11, 15, 9, 9});
}

}  // namespace parlivo
