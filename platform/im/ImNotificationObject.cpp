/*
 * Converts notification content to a Value of named fields and back. Writing picks the layout by
 * the content's actual class and marks it with a "chatroom" or "team" flag; reading picks the
 * class by that flag. The key names on both sides must therefore change together, or a field is
 * lost on the way back.
 */
#include "platform/im/ImNotificationObject.h"

#include "platform/im/ImFields.h"

namespace parlivo {

namespace {

Value encodeRoomMember(const ImChatroomNotificationMember& member) {
    return Value{{"userId", member.userId}, {"nick", member.nick}};
}

ImChatroomNotificationMember readRoomMember(const Value& fields) {
    return {imfields::text(fields, "userId"), imfields::text(fields, "nick")};
}

Value encodeChatroom(const ImChatroomNotificationContent& room) {
    // Created as an array so that a room without targets still encodes a list.
    auto targets = Value::array();
    for (const auto& target : room.targets) {
        targets.push_back(encodeRoomMember(target));
    }
    return Value{{"chatroom", true},
                 {"eventType", room.eventType},
                 {"source", encodeRoomMember(room.source)},
                 {"targets", targets}};
}

std::shared_ptr<ImChatroomNotificationContent> readChatroom(const Value& fields) {
    auto room = std::make_shared<ImChatroomNotificationContent>();
    room->eventType = imfields::number<int>(fields, "eventType");
    room->source = readRoomMember(valueMember(fields, "source"));
    const Value& targets = valueMember(fields, "targets");
    // Anything other than an array leaves the targets empty and keeps the rest of the
    // notification.
    if (targets.is_array()) {
        for (const auto& target : targets) {
            room->targets.push_back(readRoomMember(target));
        }
    }
    return room;
}

}  // namespace

// The casts give null for missing content as well as for another class, so both end as an empty
// object, which read() turns into a notification without content.
Value ImNotificationObject::encode() const {
    if (const auto room = std::dynamic_pointer_cast<ImChatroomNotificationContent>(content)) {
        return encodeChatroom(*room);
    }
    const auto team = std::dynamic_pointer_cast<ImTeamNotificationContent>(content);
    if (!team) {
        return Value::object();
    }
    return Value{{"team", true},
                 {"operationType", team->operationType},
                 {"sourceID", team->sourceID},
                 {"targetIDs", team->targetIDs},
                 {"teamName", team->teamName}};
}

// The result is never null, but its content is when neither flag is set, so callers must test
// content before use. If both flags are set, the chat room wins.
std::shared_ptr<ImNotificationObject> ImNotificationObject::read(const Value& fields) {
    auto object = std::make_shared<ImNotificationObject>();
    if (imfields::flag(fields, "chatroom", false)) {
        object->content = readChatroom(fields);
    } else if (imfields::flag(fields, "team", false)) {
        auto team = std::make_shared<ImTeamNotificationContent>();
        team->operationType = imfields::number<int>(fields, "operationType");
        team->sourceID = imfields::text(fields, "sourceID");
        team->teamName = imfields::text(fields, "teamName");
        const Value& targets = valueMember(fields, "targetIDs");
        if (targets.is_array()) {
            for (const auto& target : targets) {
                // Asking a non-string value for a string would throw, so such entries are skipped:
                // "a", 5, "b" gives the two targets "a" and "b".
                if (target.is_string()) {
                    team->targetIDs.push_back(target.get<std::string>());
                }
            }
        }
        object->content = std::move(team);
    }
    return object;
}

}  // namespace parlivo
