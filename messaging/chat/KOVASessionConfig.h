#pragma once

#include <memory>
#include <vector>

#include "platform/chatkit/ChatKitSessionConfig.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// The chat screen's answers to the kit for one conversation. Options are read afresh on every
// question; what it does not answer keeps the kit's default.
class KOVASessionConfig : public ChatKitSessionConfig {
  public:
    explicit KOVASessionConfig(ImSession session = {}) : session(std::move(session)) {}

    ImSession session;

    // Album, camera, location and burn-after-reading, a new list each time.
    std::vector<ChatKitMediaItem> mediaItems() override;
    // A team chat and the chat with one's own account have no burn-after-reading (nor calls,
    // files or whiteboard, were they offered).
    bool shouldHideItem(const ChatKitMediaItem& item) override;
    // The application's layout for its custom kinds; none (the kit's own) for anything else.
    std::shared_ptr<ChatKitCellLayoutConfig> layoutConfigWithMessage(
        const std::shared_ptr<ImMessage>& message) override;
    bool disableProximityMonitor() override;
    bool shouldHandleReceipt() override { return true; }
    // Messages a person reads: not notices, tips or whiteboard notices.
    bool shouldHandleReceiptForMessage(const ImMessage& message) override;
    // 1 AMR when "using_amr" is on, else 0 AAC.
    int recordType() override;
};

}  // namespace parlivo
