#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"

namespace parlivo {

// Where a chat screen's messages come from instead of this device's history: a page older
// than the first message shown (none: the newest page), oldest first.
class ChatKitMessageProvider {
  public:
    using Handler = std::function<void(const std::optional<ImError>& error,
                                       const std::vector<std::shared_ptr<ImMessage>>& messages)>;

    virtual ~ChatKitMessageProvider() = default;
    virtual void pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage, Handler handler) = 0;
    // Whether the screen puts time lines between the messages.
    virtual bool needTimetag() { return true; }
};

}  // namespace parlivo
