#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

Value encodeRoomMember(const ImChatroomNotificationMember& member) {
    return Value{{"userId", member.userId}, {"nick", member.nick}};
}

ImChatroomNotificationMember readRoomMember(const Value& fields) {
    if (!fields.is_object()) {
        return {};
    }
    return {fields.value("userId", std::string()), fields.value("nick", std::string())};
}

Value encodeChatroom(const ImChatroomNotificationContent& room) {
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
    room->eventType = fields.value("eventType", 0);
    room->source = readRoomMember(fields.value("source", Value::object()));
    if (fields.contains("targets") && fields["targets"].is_array()) {
        for (const auto& target : fields["targets"]) {
            room->targets.push_back(readRoomMember(target));
        }
    }
    return room;
}

}  // namespace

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

std::shared_ptr<ImNotificationObject> ImNotificationObject::read(const Value& fields) {
    auto object = std::make_shared<ImNotificationObject>();
    if (fields.value("chatroom", false)) {
        object->content = readChatroom(fields);
    } else if (fields.value("team", false)) {
        auto team = std::make_shared<ImTeamNotificationContent>();
        team->operationType = fields.value("operationType", 0);
        team->sourceID = fields.value("sourceID", std::string());
        team->teamName = fields.value("teamName", std::string());
        if (fields.contains("targetIDs") && fields["targetIDs"].is_array()) {
            for (const auto& target : fields["targetIDs"]) {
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
