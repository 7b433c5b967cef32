#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "messaging/managers/KOVAService.h"
#include "platform/im/ImChatroomMember.h"

namespace parlivo {

class ImChatObserver;
class ImChatService;
class ImMessage;

// The signed-in account's own member record in each chat room it entered, by room id. A
// record is shared, so a change made to it is seen by every reader. The room's notification
// messages that name the account keep its type and muted flag current.
class KOVAChatroomManager : public KOVAService<KOVAChatroomManager> {
  public:
    KOVAChatroomManager();
    ~KOVAChatroomManager() override;

    // None for a room the account has no record of.
    std::shared_ptr<ImChatroomMember> myInfo(const std::string& roomId) const;
    // Stores or replaces the record of the room.
    void cacheMyInfo_roomId(std::shared_ptr<ImChatroomMember> info, const std::string& roomId);

    // Each chat-room notification message goes to dealMessage, in order; others are ignored.
    void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages);
    // Changes the account's record of the message's room by the event, when the message names
    // the account and a record is kept.
    void dealMessage(const std::shared_ptr<ImMessage>& message);

  private:
    class ChatListener;

    std::map<std::string, std::shared_ptr<ImChatroomMember>> myInfo_;
    // The manager is made by plain construction, so the chat service hears a listener it owns.
    std::shared_ptr<ChatListener> listener_;
    std::weak_ptr<ImChatService> chatService_;
};

}  // namespace parlivo
