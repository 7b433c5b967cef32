#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageModel.h"

namespace parlivo {

// A tap on a message's content, and on a link in a text message (data: the link).
inline constexpr const char* ChatKitEventNameTapContent = "ChatKitEventNameTapContent";
inline constexpr const char* ChatKitEventNameTapLabelLink = "ChatKitEventNameTapLabelLink";
// The link tap under the name content views of the application's own report it by.
inline constexpr const char* ChatKitLinkTapEvent = ChatKitEventNameTapLabelLink;

// What a message cell reports to the chat screen: by name, with the row and what goes with it.
struct ChatKitEvent {
    std::string eventName;
    std::shared_ptr<ChatKitMessageModel> messageModel;
    std::any data;
};

}  // namespace parlivo
