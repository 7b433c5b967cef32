#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"

namespace parlivo {

// Observer of the chat service; every operation is optional. Called on the main thread.
class ImChatObserver {
  public:
    virtual ~ImChatObserver() = default;

    virtual void willSendMessage(const std::shared_ptr<ImMessage>& message) { (void)message; }
    // None once the service holds the message for its receivers.
    virtual void sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                                  const std::optional<ImError>& error) {
        (void)message;
        (void)error;
    }
    // Messages that reached this device: from other accounts, from the account's other
    // devices, and those waiting in the service when the device signed in.
    virtual void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) { (void)messages; }
    // The peers of one-to-one conversations have read this account's messages up to each
    // receipt's time; this device's copies are marked (isRemoteRead) before the call.
    virtual void onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts) { (void)receipts; }
};

}  // namespace parlivo
