#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// A chat room as the room list, the live room and its pages show it.
struct ImChatroom {
    std::string roomId;
    std::string name;
    std::string creator;  // the host's account
    std::string announcement;
    std::string ext;
    std::int64_t onlineUserCount = 0;
};

}  // namespace parlivo
