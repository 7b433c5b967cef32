/*
 * Keeps the account's own chat room records in step with the notifications that arrive from the
 * chat service. A listener registered in the constructor forwards each batch to onRecvMessages,
 * which filters it for dealMessage; that changes the cached record in place through applyEvent.
 * Records enter the cache only through cacheMyInfo_roomId.
 */
#include "messaging/managers/KOVAChatroomManager.h"

#include <algorithm>
#include <utility>

#include "platform/im/ImChatObserver.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

// Holds a bare reference, so the manager must outlive its registration; the destructor removes the
// listener for that reason.
class KOVAChatroomManager::ChatListener : public ImChatObserver {
  public:
    explicit ChatListener(KOVAChatroomManager& manager) : manager_(manager) {}
    void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) override {
        manager_.onRecvMessages(messages);
    }

  private:
    KOVAChatroomManager& manager_;
};

namespace {

// The type and muted flag an event gives the account's record; other events leave it.
void applyEvent(int eventType, ImChatroomMember& me) {
    // Only the two mute events touch isMuted. A muted record that receives AddManager gets type 2
    // and keeps isMuted true.
    switch (eventType) {
        case ImChatroomEventTypeAddMute:
            me.type = -1;
            me.isMuted = true;
            break;
        case ImChatroomEventTypeRemoveMute:
            me.type = -2;
            me.isMuted = false;
            break;
        case ImChatroomEventTypeAddManager:
            me.type = 2;
            break;
        case ImChatroomEventTypeRemoveManager:
        case ImChatroomEventTypeAddCommon:
            me.type = 0;
            break;
        case ImChatroomEventTypeRemoveCommon:
            me.type = -2;
            break;
        default:
            break;
    }
}

}  // namespace

KOVAChatroomManager::KOVAChatroomManager() : listener_(std::make_shared<ChatListener>(*this)) {
    const auto chat = ImClient::instance()->chatService();
    chat->addObserver(listener_);
    // Held weakly so the manager does not prolong the service's life; the destructor skips the
    // removal when the service is already gone.
    chatService_ = chat;
}

KOVAChatroomManager::~KOVAChatroomManager() {
    if (const auto chat = chatService_.lock()) {
        chat->removeObserver(listener_.get());
    }
}

std::shared_ptr<ImChatroomMember> KOVAChatroomManager::myInfo(const std::string& roomId) const {
    // Looked up with find, because operator[] would insert an empty record for an unknown room.
    const auto found = myInfo_.find(roomId);
    return found == myInfo_.end() ? nullptr : found->second;
}

void KOVAChatroomManager::cacheMyInfo_roomId(std::shared_ptr<ImChatroomMember> info,
                                             const std::string& roomId) {
    // Replacing swaps the pointer: a reader still holding the former record no longer sees later
    // events.
    myInfo_[roomId] = std::move(info);
}

void KOVAChatroomManager::onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    for (const auto& message : messages) {
        if (message->session.sessionType == ImSessionType::Chatroom &&
            message->messageType() == kImMessageTypeNotification) {
            dealMessage(message);
        }
    }
}

void KOVAChatroomManager::dealMessage(const std::shared_ptr<ImMessage>& message) {
    // Both casts give null for a missing object or one of another kind, so notifications without
    // chat room content end at the check below.
    const auto object = std::dynamic_pointer_cast<ImNotificationObject>(message->messageObject);
    const auto content =
        object ? std::dynamic_pointer_cast<ImChatroomNotificationContent>(object->content) : nullptr;
    if (!content) {
        return;
    }
    // Asked for with each message, so the comparison uses the account current at that time.
    const auto account = ImClient::instance()->loginService()->currentAccount();
    const auto& targets = content->targets;
    const bool namesMe =
        std::any_of(targets.begin(), targets.end(),
                    [&](const ImChatroomNotificationMember& target) { return target.userId == account; });
    if (!namesMe) {
        return;
    }
    // The pointer leads to the cached record itself, so nothing has to be stored back. An event
    // for a room without a record is dropped and is not applied when one is cached later.
    if (const auto me = myInfo(message->session.sessionId)) {
        applyEvent(content->eventType, *me);
    }
}

}  // namespace parlivo
