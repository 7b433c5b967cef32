#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"

namespace parlivo {

class ChatKitSessionView;
class ImClient;

// The read receipts of one chat screen, when its configuration handles them in a one-to-one
// conversation with someone else: the screen receipts the newest received message it shows
// that the configuration wants receipted (once per message), and marks the newest outgoing
// message the peer has read so that its row shows "已读".
class ChatKitReceiptHandler : public std::enable_shared_from_this<ChatKitReceiptHandler> {
  public:
    // The screen owns the handler, which lives no longer than the screen.
    ChatKitReceiptHandler(ChatKitSessionView& view, std::shared_ptr<ImClient> client);

    // After the first page is shown, or messages arrived: an arrival counts only while the
    // screen is in a window, where the user sees it.
    void messagesShown(bool arrival);
    // Moves the read mark to the newest read outgoing row; redraws the table when it moved.
    void refreshReadLabel();
    bool showsReadLabelOn(const ImMessage& message) const;
    // Marks the rows a receipt of this conversation covers.
    void onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts);

  private:
    bool handlesReceipts() const;
    bool wantsReceipt(const ImMessage& message) const;

    ChatKitSessionView& view_;
    const std::shared_ptr<ImClient> client_;
    std::string receiptedMessageId_;
    std::string readLabelMessageId_;
};

}  // namespace parlivo
