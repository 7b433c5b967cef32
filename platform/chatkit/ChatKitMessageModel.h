#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImMessage.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

namespace ui {
class View;
}

// A row of the chat screen: the message with what its layout decided. The content views read
// the size and insets from here.
class ChatKitMessageModel {
  public:
    // The kit's layout until a layout configuration decides: received messages on the left.
    explicit ChatKitMessageModel(std::shared_ptr<ImMessage> message)
        : message(std::move(message)), shouldShowLeft(!this->message || !this->message->isOutgoingMsg()) {}

    std::shared_ptr<ImMessage> message;
    // The content view's registered class name.
    std::string contentClassName;
    ui::Size contentSize;
    ui::EdgeInsets contentViewInsets;
    bool shouldShowAvatar = true;
    bool shouldShowLeft;
    bool shouldShowNickName = false;
    double nickNameMargin = 10;
    ui::EdgeInsets cellInsets{8, 8, 8, 8};
    // Added to the cell as they are (the layout's badges).
    std::vector<std::shared_ptr<ui::View>> customViews;
    // The newest outgoing message the peer has read shows "已读" beside its content.
    bool shouldShowReadLabel = false;
    // A voice message whose file plays now.
    bool audioPlaying = false;
};

}  // namespace parlivo
