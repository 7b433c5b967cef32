#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace parlivo {

class ImMessage;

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

// A conversation in the account's recent list on one device.
struct ImRecentSession {
    ImSession session;
    std::int64_t unreadCount = 0;
    std::shared_ptr<ImMessage> lastMessage;  // none once the conversation's messages are gone
    // The last message's time (0: none), which orders the list.
    double lastMessageTime = 0;
    // Read without its last message (a list reads the messages of the rows it shows): YES until
    // `lastMessage` is read.
    bool lastMessagePending = false;
};

// A stretch of the recent list, newest first, each last message pending with its time.
struct ImRecentSessionPage {
    std::vector<ImRecentSession> sessions;
    // Where the next stretch starts, to be given back for it; none once the list has ended.
    std::optional<std::int64_t> next;
};

}  // namespace parlivo
