/*
 * Keeps one record pointer per room id in an ordered map.
 */
#include "messaging/rooms/KOVAChatroomManager.h"

#include <utility>

namespace parlivo {

std::shared_ptr<ImChatroomMember> KOVAChatroomManager::myInfo(const std::string& roomId) const {
    // Uses find, not operator[], so that asking about an unknown room adds no empty entry.
    const auto found = myInfo_.find(roomId);
    return found == myInfo_.end() ? nullptr : found->second;
}

void KOVAChatroomManager::cacheMyInfo_roomId(std::shared_ptr<ImChatroomMember> info,
                                             const std::string& roomId) {
    myInfo_[roomId] = std::move(info);
}

}  // namespace parlivo
