/*
 * Turns one JSON item of the room list into a room object. A null result tells
 * KOVADemoFetchChatroomTask to leave the item out.
 */
#include "messaging/rooms/directory/KOVAChatroomMaker.h"

#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatroom.h"

namespace parlivo {

std::shared_ptr<ImChatroom> KOVAChatroomMaker::makeChatroom(const Value& item) {
    using namespace NSDictionaryKOVAJson;
    // Checked first and on its own: an item with status 1 but no name still makes a room, with an
    // empty name.
    if (jsonInteger(item, "status") == 0) {
        return nullptr;
    }
    auto room = std::make_shared<ImChatroom>();
    room->roomId = jsonString(item, "roomid").value_or("");
    room->name = jsonString(item, "name").value_or("");
    room->creator = jsonString(item, "creator").value_or("");
    room->announcement = jsonString(item, "announcement").value_or("");
    room->ext = jsonString(item, "ext").value_or("");
    room->onlineUserCount = jsonInteger(item, "onlineusercount");
    return room;
}

}  // namespace parlivo
