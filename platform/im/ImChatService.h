#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImChatObserver.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImSession.h"

namespace parlivo {

class ImClientStore;
class ImConversationService;
class ImResourceService;

// Sends the signed-in account's messages. A message is kept on this device at once (state
// delivering, willSendMessage); on the main loop's next turn its file is uploaded (a media
// file without an address, or a custom attachment that asks for it, which is encoded only
// then) and it is handed to the service: delivered (state 2) or failed (state 0) with the
// error of the upload or of the service. A message this device cannot keep (its store fails)
// is never handed over: it fails with kImErrorDiskFull when the disk refused it, else with
// kImErrorNotKept, and the conversation lists it for the rest of the run, to be sent again or
// deleted. One whose extensions nest deeper than the service takes (ImMessage::nestingRefusal) is
// neither stored nor handed over either: it fails as the service would refuse it, with
// kImErrorTooLarge, and is listed the same way.
class ImChatService : public ImClientService, public std::enable_shared_from_this<ImChatService> {
  public:
    // Refused at once (kImErrorNotSignedIn, nothing kept) when no account is signed in;
    // otherwise none, and the outcome reaches the observers. A message without an id gets one.
    std::optional<ImError> sendMessage(const std::shared_ptr<ImMessage>& message, const ImSession& session);
    // Sends a failed message again, with its id.
    std::optional<ImError> resendMessage(const std::shared_ptr<ImMessage>& message);
    // Tells the peer of a one-to-one conversation that this account has read it up to the
    // receipt's message, which must be one this account received from that peer (else
    // kImErrorNoRight). The completion runs on the main loop's next turn.
    void sendMessageReceipt(const ImMessageReceipt& receipt, ImCompletion completion);

    void addObserver(std::weak_ptr<ImChatObserver> observer);
    void removeObserver(const ImChatObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;
    friend class ImChatroomService;

    ImChatService(std::shared_ptr<ImServiceDoor> door, std::shared_ptr<ImClientStore> store,
                  std::shared_ptr<ImResourceService> resources);
    void setConversations(std::weak_ptr<ImConversationService> conversations) {
        conversations_ = std::move(conversations);
    }
    void deliver(const std::string& account, const std::shared_ptr<ImMessage>& message);
    // Stores the message of this device's sending: none when kept, else why not (its nesting
    // refused before anything encodes it).
    std::optional<ImError> keep(const std::string& account, const ImMessage& message);
    // Delivers a message this device has kept; one it could not keep fails with `notKept`.
    void deliverIfKept(const std::optional<ImError>& notKept, const std::string& account,
                       const std::shared_ptr<ImMessage>& message);
    // The outcome of sending, as the answer to this device: held while the door holds answers.
    void answer(const std::string& account, const std::shared_ptr<ImMessage>& message,
                const std::optional<ImError>& error);
    void finish(const std::string& account, const std::shared_ptr<ImMessage>& message,
                const std::optional<ImError>& error);
    // Marks the account's outgoing messages up to each receipt's time as read in this device's
    // store; the observers hear the receipts that marked any.
    void receiveReceipts(const std::string& account, const std::vector<ImMessageReceipt>& receipts);
    // The observers hear messages that reached this device.
    void receive(const std::vector<std::shared_ptr<ImMessage>>& messages);

    const std::shared_ptr<ImClientStore> store_;
    const std::shared_ptr<ImResourceService> resources_;
    std::weak_ptr<ImConversationService> conversations_;
    CallLog callLog_{"ImChatService"};
    ImObserverList<ImChatObserver> observers_;
};

}  // namespace parlivo
