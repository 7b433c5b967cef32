/*
 * Mixes the room id's bytes into a fixed starting value, so even an empty id has a valid cover.
 */
#include "messaging/rooms/KOVAChatroomCover.h"

#include <cstdint>

namespace parlivo {

std::size_t KOVAChatroomCover::index(const std::string& roomId) {
    std::uint64_t hash = 14695981039346656037ULL;
    // The unsigned type keeps bytes above 127 from sign-extending.
    for (const unsigned char byte : roomId) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash % kCoverCount);
}

std::string KOVAChatroomCover::imageName(const std::string& roomId) {
    return "chatroom_cover_page_" + std::to_string(index(roomId));
}

}  // namespace parlivo
