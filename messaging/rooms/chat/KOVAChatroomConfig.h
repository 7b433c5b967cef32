#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messaging/chat/KOVASessionConfig.h"

namespace parlivo {

class KOVAChatroomMessageDataProvider;

// A chat room's chat: text, emoticons and the game from the "more" panel, no voice and no
// stickers, older messages only on pull-down from the room's history, no read receipts, and
// every row laid out without avatar and with the sender's role badge.
class KOVAChatroomConfig : public KOVASessionConfig {
  public:
    static constexpr int kJanKenPonTag = 3;

    explicit KOVAChatroomConfig(const std::string& roomId);
    static std::shared_ptr<KOVAChatroomConfig> initWithChatroom(const std::string& roomId) {
        return std::make_shared<KOVAChatroomConfig>(roomId);
    }

    const std::shared_ptr<KOVAChatroomMessageDataProvider>& provider() const { return provider_; }

    std::vector<int> inputBarItemTypes() override;
    std::vector<ChatKitMediaItem> mediaItems() override;
    bool disableCharlet() override { return true; }
    bool autoFetchWhenOpenSession() override { return false; }
    bool shouldHandleReceipt() override { return false; }
    std::shared_ptr<ChatKitMessageProvider> messageDataProvider() override;
    std::shared_ptr<ChatKitCellLayoutConfig> layoutConfigWithMessage(
        const std::shared_ptr<ImMessage>& message) override;

  private:
    std::shared_ptr<KOVAChatroomMessageDataProvider> provider_;
};

}  // namespace parlivo
