#pragma once

#include <memory>
#include <vector>

#include "platform/chatkit/ChatKitCellLayoutConfig.h"
#include "platform/chatkit/ChatKitMediaItem.h"
#include "platform/chatkit/ChatKitMessageProvider.h"
#include "platform/im/ImMessage.h"

namespace parlivo {

// The tools of a chat screen's input bar.
enum ChatKitInputBarItemType : int {
    ChatKitInputBarItemTypeVoice = 0,
    ChatKitInputBarItemTypeTextAndRecord = 1,
    ChatKitInputBarItemTypeEmoticon = 2,
    ChatKitInputBarItemTypeMore = 3,
};

// A chat screen's per-conversation answers. Every question has the kit's default.
class ChatKitSessionConfig {
  public:
    virtual ~ChatKitSessionConfig() = default;

    // The input bar's tools, left to right (the send button is always there).
    virtual std::vector<int> inputBarItemTypes() {
        return {ChatKitInputBarItemTypeVoice, ChatKitInputBarItemTypeTextAndRecord,
                ChatKitInputBarItemTypeEmoticon, ChatKitInputBarItemTypeMore};
    }
    // No sticker catalogs in the emoticon panel.
    virtual bool disableCharlet() { return false; }
    // Whether the screen asks for the first page when it opens.
    virtual bool autoFetchWhenOpenSession() { return true; }
    // The "more" panel's items; none: the panel has no button.
    virtual std::vector<ChatKitMediaItem> mediaItems() { return {}; }
    virtual bool shouldHideItem(const ChatKitMediaItem& item) {
        (void)item;
        return false;
    }
    // The layout of a message the kit should not lay out itself; none: the kit's own.
    virtual std::shared_ptr<ChatKitCellLayoutConfig> layoutConfigWithMessage(
        const std::shared_ptr<ImMessage>& message) {
        (void)message;
        return nullptr;
    }
    // None: the screen loads this device's history.
    virtual std::shared_ptr<ChatKitMessageProvider> messageDataProvider() { return nullptr; }
    virtual bool disableInputView() { return false; }
    virtual bool disableProximityMonitor() { return false; }
    virtual bool disableAudioPlayedStatusIcon() { return false; }
    virtual bool shouldHandleReceipt() { return false; }
    virtual bool shouldHandleReceiptForMessage(const ImMessage& message) {
        (void)message;
        return true;
    }
    // 0 AAC, 1 AMR.
    virtual int recordType() { return 0; }
};

}  // namespace parlivo
