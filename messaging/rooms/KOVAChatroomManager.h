#pragma once

#include <map>
#include <memory>
#include <string>

#include "messaging/managers/KOVAService.h"
#include "platform/im/ImChatroomMember.h"

namespace parlivo {

// The signed-in account's own member record in each chat room it entered, by room id. A
// record is shared, so a change made to it is seen by every reader.
class KOVAChatroomManager : public KOVAService<KOVAChatroomManager> {
  public:
    // None for a room the account has no record of.
    std::shared_ptr<ImChatroomMember> myInfo(const std::string& roomId) const;
    // Stores or replaces the record of the room.
    void cacheMyInfo_roomId(std::shared_ptr<ImChatroomMember> info, const std::string& roomId);

  private:
    std::map<std::string, std::shared_ptr<ImChatroomMember>> myInfo_;
};

}  // namespace parlivo
