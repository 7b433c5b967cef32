/*
 * Asks the directory server for its room list and turns the reply into room objects. The reply is
 * first checked by replyError; what passes is read item by item through KOVAChatroomMaker, and the
 * handler is called once with either the failure or the rooms.
 */
#include "messaging/rooms/directory/KOVADemoFetchChatroomTask.h"

#include "messaging/config/KOVADemoConfig.h"
#include "messaging/rooms/directory/KOVAChatroomMaker.h"
#include "messaging/rooms/directory/KOVADemoReply.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/Value.h"

namespace parlivo {

HttpRequest KOVADemoFetchChatroomTask::taskRequest() const {
    const auto config = KOVADemoConfig::sharedConfig();
    HttpRequest request;
    request.url = config->apiURL() + "/chatroom/homeList";
    request.headers = {{"appkey", config->appKey()}, {"Content-Type", "application/json; charset=utf-8"}};
    return request;
}

void KOVADemoFetchChatroomTask::onGetResponse_error(const std::optional<Value>& reply,
                                                    const std::optional<KOVADemoError>& error) {
    if (!handler) {
        return;
    }
    // Must come before the reply is read: it also catches a missing or non-object reply, which
    // makes the dereference below valid.
    if (const auto failure = kovademo::replyError(reply, error)) {
        handler(failure, std::nullopt);
        return;
    }
    using namespace NSDictionaryKOVAJson;
    Rooms rooms;
    // A reply with "res" 200 but no "msg" or "list" counts as a success with no rooms.
    const auto* msg = jsonDict(*reply, "msg");
    const auto* items = msg != nullptr ? jsonArray(*msg, "list") : nullptr;
    for (const auto& item : items != nullptr ? *items : nullValue()) {  // null lists nothing
        if (!item.is_object()) {
            continue;
        }
        if (auto room = KOVAChatroomMaker::makeChatroom(item)) {
            rooms.push_back(std::move(room));
        }
    }
    handler(std::nullopt, rooms);
}

}  // namespace parlivo
