#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageProvider.h"

namespace parlivo {

// A chat room's older messages, from the room's history on the service: ten at a time before
// the oldest message shown, oldest first, with no time lines between them.
class KOVAChatroomMessageDataProvider : public ChatKitMessageProvider {
  public:
    static constexpr int kHistoryLimit = 10;

    explicit KOVAChatroomMessageDataProvider(std::string roomId) : roomId(std::move(roomId)) {}
    static std::shared_ptr<KOVAChatroomMessageDataProvider> initWithChatroom(const std::string& roomId) {
        return std::make_shared<KOVAChatroomMessageDataProvider>(roomId);
    }

    const std::string roomId;

    void pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage, Handler handler) override;
    bool needTimetag() override { return false; }
};

}  // namespace parlivo
