#pragma once

#include <memory>
#include <string>

#include "platform/im/ImMessage.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// A row of the chat screen: the message with what its layout decided. The content views read
// the size and insets from here.
class ChatKitMessageModel {
  public:
    explicit ChatKitMessageModel(std::shared_ptr<ImMessage> message) : message(std::move(message)) {}

    std::shared_ptr<ImMessage> message;
    // The content view's registered class name.
    std::string contentClassName;
    ui::Size contentSize;
    ui::EdgeInsets contentViewInsets;
    bool shouldShowAvatar = true;
    // The newest outgoing message the peer has read shows "已读" beside its content.
    bool shouldShowReadLabel = false;
};

}  // namespace parlivo
