#pragma once

#include <cstddef>
#include <string>

namespace parlivo {

// The cover picture of a chat room, the same on the room list and in the live room: one of
// eight, picked by a hash of the room id that does not change between runs or builds.
struct KOVAChatroomCover {
    static constexpr std::size_t kCoverCount = 8;

    // 64-bit FNV-1a of the room id's UTF-8 bytes, modulo kCoverCount.
    static std::size_t index(const std::string& roomId);
    // "chatroom_cover_page_<index>".
    static std::string imageName(const std::string& roomId);
};

}  // namespace parlivo
