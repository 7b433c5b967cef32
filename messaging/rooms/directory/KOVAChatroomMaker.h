#pragma once

#include <memory>

#include "platform/core/ValueFwd.h"

namespace parlivo {

struct ImChatroom;

class KOVAChatroomMaker {
  public:
    // The room of one item of the server's room list; none for an item whose "status" reads as
    // 0 (or is missing). A missing field leaves the room's field empty (0 for the count).
    static std::shared_ptr<ImChatroom> makeChatroom(const Value& item);
};

}  // namespace parlivo
