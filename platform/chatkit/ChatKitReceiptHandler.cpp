/*
 * Works in two directions over the rows the chat screen holds. Outwards, messagesShown picks the
 * newest received message and sends one receipt for it. Inwards, onRecvMessageReceipts sets
 * isRemoteRead on the rows a receipt covers, then has refreshReadLabel choose the row that carries
 * the label. The message models belong to the view and are changed in place; the handler itself
 * keeps just two message ids.
 */
#include "platform/chatkit/ChatKitReceiptHandler.h"

#include <algorithm>

#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"

namespace parlivo {

ChatKitReceiptHandler::ChatKitReceiptHandler(ChatKitSessionView& view, std::shared_ptr<ImClient> client)
    : view_(view), client_(std::move(client)) {}

// The configuration is asked again on each call, so a changed answer takes effect at the next
// arrival or refresh.
bool ChatKitReceiptHandler::handlesReceipts() const {
    const auto& session = view_.session();
    return session.sessionType == ImSessionType::P2P &&
           session.sessionId != client_->loginService()->currentAccount() &&
           view_.sessionConfig()->shouldHandleReceipt();
}

bool ChatKitReceiptHandler::wantsReceipt(const ImMessage& message) const {
    return view_.sessionConfig()->shouldHandleReceiptForMessage(message);
}

void ChatKitReceiptHandler::messagesShown(bool arrival) {
    if (!handlesReceipts() || (arrival && view_.view()->window() == nullptr)) {
        return;
    }
    const auto& models = view_.messageModels();
    // Searched from the end, passing over outgoing messages and those the configuration declines,
    // so the match may lie well above the last row.
    const auto newest = std::find_if(models.rbegin(), models.rend(), [this](const auto& model) {
        return model->message->isReceivedMsg && wantsReceipt(*model->message);
    });
    if (newest == models.rend() || (*newest)->message->messageId == receiptedMessageId_) {
        return;
    }
    const auto& message = *(*newest)->message;
    // Noted before the send, so that another arrival while the service is still working does not
    // send the same receipt twice.
    receiptedMessageId_ = message.messageId;
    client_->chatService()->sendMessageReceipt(
        ImMessageReceipt(message),
        [weakSelf = weak_from_this(), messageId = message.messageId](const std::optional<ImError>& error) {
            // A receipt the service did not take is sent again with the next arrival.
            const auto self = weakSelf.lock();
            // A newer message may have been receipted in the meantime; its id must stay, or it
            // would be sent again.
            if (self && error && self->receiptedMessageId_ == messageId) {
                self->receiptedMessageId_.clear();
            }
        });
}

void ChatKitReceiptHandler::refreshReadLabel() {
    std::string newestRead;
    if (handlesReceipts()) {
        const auto& models = view_.messageModels();
        const auto found = std::find_if(models.rbegin(), models.rend(), [this](const auto& model) {
            const auto& message = *model->message;
            return message.isOutgoingMsg() && message.isRemoteRead && wantsReceipt(message);
        });
        if (found != models.rend()) {
            newestRead = (*found)->message->messageId;
        }
    }
    bool changed = false;
    for (const auto& model : view_.messageModels()) {
        // With no read message the id is empty and no row matches, which clears a label left from
        // before.
        const bool shows = !newestRead.empty() && model->message->messageId == newestRead;
        changed = changed || model->shouldShowReadLabel != shows;
        model->shouldShowReadLabel = shows;
    }
    readLabelMessageId_ = newestRead;
    if (changed) {
        view_.tableView()->reloadData();
    }
}

// Answers from the id the last refreshReadLabel stored, not from the message's own read state.
bool ChatKitReceiptHandler::showsReadLabelOn(const ImMessage& message) const {
    return !readLabelMessageId_.empty() && message.messageId == readLabelMessageId_;
}

void ChatKitReceiptHandler::onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts) {
    bool marked = false;
    for (const auto& receipt : receipts) {
        if (receipt.session != view_.session()) {
            continue;
        }
        // The rows are in stored order: those up to the read message's row were read, and
        // without its row those of an earlier time (one of the same time may be unread).
        const auto& models = view_.messageModels();
        const auto read = std::find_if(models.begin(), models.end(), [&](const auto& model) {
            return model->message->messageId == receipt.messageId;
        });
        for (auto each = models.begin(); each != models.end(); ++each) {
            auto& message = *(*each)->message;
            // With rows m1 to m4, a receipt for m3 covers m1, m2 and m3. If its message has no row
            // and its time is 100, a row of time 99 is covered and one of time 100 is not.
            const bool covered = read != models.end() ? each <= read : message.timestamp < receipt.timestamp;
            if (covered && message.isOutgoingMsg() && !message.isRemoteRead) {
                message.isRemoteRead = true;
                marked = true;
            }
        }
    }
    // Done once after the whole batch, so several receipts cost at most one redraw.
    if (marked) {
        refreshReadLabel();
    }
}

}  // namespace parlivo
