/*
 * Derives display lines from messages. The summary answers plain kinds itself and passes
 * notifications, tips and unlisted kinds to the tip text, where the data provider has the first
 * say.
 */
#include "platform/chatkit/ChatKitUtil.h"

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTeamNotificationText.h"

namespace parlivo {

std::string ChatKitUtil::messageTipContent(const ImMessage& message) {
    if (const auto provider = ChatKit::shared().provider()) {
        // An optional that holds an empty string still counts as an answer and ends the search;
        // only an empty optional moves on.
        if (auto tip = provider->tipMessage(message)) {
            return *tip;
        }
    }
    // Casting a null pointer gives null, so a message without an object, or with another kind of
    // object, falls through to the last line.
    const auto notification = std::dynamic_pointer_cast<ImNotificationObject>(message.messageObject);
    if (const auto team = notification
                              ? std::dynamic_pointer_cast<ImTeamNotificationContent>(notification->content)
                              : nullptr) {
        return ChatKitTeamNotificationText::textOf(*team, message.session);
    }
    return message.messageType() == kImMessageTypeTip ? message.text : std::string();
}

std::string ChatKitUtil::messageSummary(const ImMessage& message) {
    switch (message.messageType()) {
        case kImMessageTypeText:
            return message.text;
        case kImMessageTypeImage:
            return "[图片]";
        case kImMessageTypeAudio:
            return "[语音]";
        case kImMessageTypeVideo:
            return "[视频]";
        case kImMessageTypeLocation:
            return "[位置]";
        case kImMessageTypeFile:
            return "[文件]";
        case kImMessageTypeNotification:
        case kImMessageTypeTip:
            return messageTipContent(message);
        default: {
            // A provider's tip can name a custom message here; the bracketed text stands in only
            // when the tip is empty. Notifications and tips above return an empty line as it is.
            const auto tip = messageTipContent(message);
            return tip.empty() ? "[自定义消息]" : tip;
        }
    }
}

}  // namespace parlivo
