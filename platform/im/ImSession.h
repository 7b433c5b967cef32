#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

enum class ImSessionType : int { P2P = 0, Team = 1, Chatroom = 2 };

// A conversation: with one account (P2P) or in a team.
struct ImSession {
    std::string sessionId;
    ImSessionType sessionType = ImSessionType::P2P;

    static ImSession make(std::string sessionId, ImSessionType sessionType) {
        return ImSession{std::move(sessionId), sessionType};
    }
    bool operator==(const ImSession&) const = default;
};

// A conversation in the account's recent list. The last message joins it when history is
// kept by the service.
struct ImRecentSession {
    ImSession session;
    std::int64_t unreadCount = 0;
};

}  // namespace parlivo
