/*
 * Takes a message from the caller to the service and reports the outcome to observers. sendMessage
 * and resendMessage both go through keep and deliverIfKept; a kept message goes on to deliver,
 * which may upload a file and then run again, and a message that was not kept goes straight to
 * answer. Both ways end in finish, which sets the final state, saves it and notifies. The same
 * message object is shared along the whole path, so its state and file address change in the
 * caller's hands too. Posted work holds the service weakly and stops quietly once it is gone.
 */
#include "platform/im/ImChatService.h"

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImResourceService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

namespace {

// A file the message still has to upload, and where its address goes.
struct PendingUpload {
    std::string path;
    std::function<void(const std::string& url)> takeUrl;
};

// Decides whether deliver must upload before sending. It is asked again after each upload, so
// taking the address has to make the answer none: a file-backed object does so by its filled url,
// and a custom attachment must stop asking for an upload, or it would be uploaded over and over.
std::optional<PendingUpload> pendingUpload(const ImMessage& message) {
    if (const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject)) {
        const auto attachment = custom->attachment;
        if (attachment && attachment->attachmentNeedsUpload()) {
            return PendingUpload{
                attachment->attachmentPathForUploading(),
                [attachment](const std::string& url) { attachment->updateAttachmentURL(url); }};
        }
    }
    if (const auto file = std::dynamic_pointer_cast<ImFileBackedObject>(message.messageObject)) {
        if (file->url.empty()) {
            return PendingUpload{file->path, [file](const std::string& url) { file->url = url; }};
        }
    }
    return std::nullopt;
}

}  // namespace

// The conversation service is not passed here but set later through setConversations. Until then,
// or once it is gone, sending works but leaves the recent list alone.
ImChatService::ImChatService(std::shared_ptr<ImServiceDoor> door, std::shared_ptr<ImClientStore> store,
                             std::shared_ptr<ImResourceService> resources)
    : ImClientService(std::move(door)), store_(std::move(store)), resources_(std::move(resources)) {}

std::optional<ImError> ImChatService::sendMessage(const std::shared_ptr<ImMessage>& message,
                                                  const ImSession& session) {
    callLog_.record("sendMessage", {session.sessionId});
    const auto account = door_->account();
    // Checked before the message is touched, so a refused message keeps its old id, sender and
    // state.
    if (account.empty() || !message) {
        return ImError{kImErrorNotSignedIn, "no account is signed in"};
    }
    // An id the caller has already given is kept, so the caller can refer to the message by it
    // from the start.
    if (message->messageId.empty()) {
        message->messageId = Device::makeUuid();
    }
    message->from = account;
    message->session = session;
    message->timestamp = Clock::currentTime();
    message->isReceivedMsg = false;
    // Set before keep, so that the stored copy also says delivering.
    message->deliveryState = kImMessageDeliveryStateDelivering;
    const auto notKept = keep(account, *message);
    // A chat room is no conversation of the account's recent list.
    const auto conversations =
        session.sessionType == ImSessionType::Chatroom ? nullptr : conversations_.lock();
    if (conversations) {
        const auto [recent, added] = store_->touchRecentSession(account, session, 0);
        conversations->tellRecentSession(recent, added);
    }
    // Comes before the delivery is posted, so observers are told of the sending ahead of its
    // outcome.
    observers_.notify([message](ImChatObserver& observer) { observer.willSendMessage(message); });
    deliverIfKept(notKept, account, message);
    return std::nullopt;
}

std::optional<ImError> ImChatService::resendMessage(const std::shared_ptr<ImMessage>& message) {
    callLog_.record("resendMessage");
    const auto account = door_->account();
    // Only the signed-in account's own failed messages pass. A message still delivering is
    // refused, so calling this twice in a row sends it once: the first call has already moved the
    // state away from failed.
    if (account.empty() || !message || message->from != account ||
        message->deliveryState != kImMessageDeliveryStateFailed) {
        return ImError{kImErrorNotSignedIn, "nothing to send again"};
    }
    // A file the disk did not take when the message was made is written now, space freed since.
    if (const auto file = std::dynamic_pointer_cast<ImFileBackedObject>(message->messageObject)) {
        file->writeUnwrittenContents();
    }
    message->deliveryState = kImMessageDeliveryStateDelivering;
    deliverIfKept(keep(account, *message), account, message);
    return std::nullopt;
}

std::optional<ImError> ImChatService::keep(const std::string& account, const ImMessage& message) {
    // Refused here as the service would refuse it: storing or sending it encodes it.
    if (auto refusal = message.nestingRefusal()) {
        return refusal;
    }
    // Stays false unless the store sets it, so a failure of another kind is reported as
    // kImErrorNotKept.
    bool diskFull = false;
    if (store_->saveMessage(account, message, true, &diskFull)) {
        return std::nullopt;
    }
    // Only the disk's own refusal says that it is full: a damaged store fails otherwise.
    return diskFull ? ImError{kImErrorDiskFull, "the disk is full: this device could not keep the message"}
                    : ImError{kImErrorNotKept, "this device could not keep the message"};
}

void ImChatService::deliverIfKept(const std::optional<ImError>& notKept, const std::string& account,
                                  const std::shared_ptr<ImMessage>& message) {
    if (!notKept) {
        deliver(account, message);
        return;
    }
    // Sent without a copy here, it would show as sent and be gone at the next launch: it fails
    // instead, on the next turn as a refusal would, and is held for the run to be sent again.
    store_->holdUnsaved(account, message);
    // The error is copied into the work, since the reference notKept may belong to a caller that
    // has returned by the time it runs.
    postServiceWork("sendMessage", [weakSelf = weak_from_this(), account, message, error = *notKept] {
        if (const auto self = weakSelf.lock()) {
            self->answer(account, message, error);
        }
    });
}

// Runs once for a message with nothing to upload and twice for one with a file: the first pass
// uploads and stores the address, the second finds nothing pending and hands the message over.
void ImChatService::deliver(const std::string& account, const std::shared_ptr<ImMessage>& message) {
    // On the next turn, as a reply from the service would come.
    postServiceWork("sendMessage", [weakSelf = weak_from_this(), account, message] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        auto upload = pendingUpload(*message);
        if (!upload) {
            self->answer(account, message,
                         self->door_->service().sendMessage(account, self->door_->clientId(), *message));
            return;
        }
        self->resources_->upload(upload->path,
                                 [weakSelf, account, message, takeUrl = upload->takeUrl](
                                     const std::string& url, const std::optional<ImError>& error) {
                                     if (const auto again = weakSelf.lock()) {
                                         if (error) {
                                             // A failed upload ends the sending with the upload's
                                             // own error; the service never sees the message. The
                                             // url stays empty, so sending a media file again
                                             // starts with a new upload.
                                             again->answer(account, message, error);
                                         } else {
                                             // The address must be in place before deliver runs
                                             // again, because that pass looks at the message
                                             // afresh and would otherwise upload the file once
                                             // more.
                                             takeUrl(url);
                                             again->deliver(account, message);
                                         }
                                     }
                                 });
    });
}

void ImChatService::answer(const std::string& account, const std::shared_ptr<ImMessage>& message,
                           const std::optional<ImError>& error) {
    door_->answerHere("sendMessage", [weakSelf = weak_from_this(), account, message, error] {
        if (const auto self = weakSelf.lock()) {
            self->finish(account, message, error);
        }
    });
}

void ImChatService::finish(const std::string& account, const std::shared_ptr<ImMessage>& message,
                           const std::optional<ImError>& error) {
    message->deliveryState = error ? kImMessageDeliveryStateFailed : kImMessageDeliveryStateDelivered;
    // The stored copy still says delivering and was written before any upload, so it is saved
    // again with the outcome before observers hear of it.
    store_->saveMessage(account, *message, true);
    observers_.notify([message, error](ImChatObserver& observer) {
        observer.sendMessage_didCompleteWithError(message, error);
    });
}

void ImChatService::addObserver(std::weak_ptr<ImChatObserver> observer) {
    observers_.add(observer);
}

void ImChatService::removeObserver(const ImChatObserver* observer) {
    observers_.remove(observer);
}

void ImChatService::sendMessageReceipt(const ImMessageReceipt& receipt, ImCompletion completion) {
    callLog_.record("sendMessageReceipt", {receipt.session.sessionId});
    // The service checks the call itself: a receipt answers its own refusal.
    postServiceWork("sendMessageReceipt", [door = door_, account = door_->account(), receipt,
                                           completion = std::move(completion)] {
        const auto error =
            account.empty() ? std::optional<ImError>(ImError{kImErrorNotSignedIn, "no account is signed in"})
                            : door->service().sendMessageReceipt(account, receipt);
        // The completion may be empty; the receipt is sent all the same and its error is then
        // dropped.
        if (completion) {
            door->answerHere("sendMessageReceipt", [completion, error] { completion(error); });
        }
    });
}

void ImChatService::receiveReceipts(const std::string& account,
                                    const std::vector<ImMessageReceipt>& receipts) {
    std::vector<ImMessageReceipt> marking;
    for (const auto& receipt : receipts) {
        // A receipt that marks no message here tells the observers nothing new. If three receipts
        // mark 2, 0 and 1 messages, the observers get the first and third, together in one call.
        if (store_->markRemoteRead(account, receipt.session, receipt.messageId, receipt.timestamp) > 0) {
            marking.push_back(receipt);
        }
    }
    if (!marking.empty()) {
        observers_.notify([marking](ImChatObserver& observer) { observer.onRecvMessageReceipts(marking); });
    }
}

// Only passes the messages on; nothing is stored or marked here.
void ImChatService::receive(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    observers_.notify([messages](ImChatObserver& observer) { observer.onRecvMessages(messages); });
}

}  // namespace parlivo
