#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImChatroom.h"

namespace parlivo {

class ImMessage;

// The chat rooms of the local service, in memory: they end with the process, like live calls.
// A room holds its fixed members (types 1, 2, 0, -1), which stay when they leave, and its guests
// (type -2), who are members only while they are in the room; a test seeds guests as present.
// Members are listed in the order they first came to the room. Every message and notification
// of the room is kept for its history.
class ImChatroomRooms {
  public:
    // Adds or replaces a room with its members (the creator's record should have type 1).
    void putRoom(const ImChatroom& room, const std::vector<ImChatroomMember>& members);
    void removeRoom(const std::string& roomId);
    std::optional<ImChatroom> room(const std::string& roomId) const;
    std::optional<ImChatroomMember> member(const std::string& roomId, const std::string& userId) const;
    // Stores a changed record of a member; a guest taken out of the room is `remove`d instead.
    void putMember(const ImChatroomMember& member);
    void removeMember(const std::string& roomId, const std::string& userId);

    // One more client of `userId` entered: the account becomes a member (a guest when it has no
    // record), counted online with its first client, its name and avatar taken when given.
    // 13002 for no room, 13003 for a black-listed account.
    std::optional<ImError> enter(const ImChatroomEnterRequest& request, const std::string& userId,
                                 ImChatroomMember& me);
    // One client of `userId` left; with its last one a guest is no member any more.
    void leave(const std::string& roomId, const std::string& userId);
    // Every client of `userId` is put out of the room.
    void leaveAll(const std::string& roomId, const std::string& userId);

    // A page of the kind's members after `query.lastMember` (by the order they came in, so a
    // page after a member who has left since goes on where it stood).
    std::vector<ImChatroomMember> members(const ImChatroomMemberQuery& query) const;

    void keepMessage(const std::string& roomId, std::shared_ptr<ImMessage> message);
    // The newest `limit` messages strictly older than `before` (0: up to now), newest first.
    std::vector<std::shared_ptr<ImMessage>> history(const std::string& roomId, double before,
                                                    int limit) const;

  private:
    struct Room {
        ImChatroom info;
        std::map<std::string, ImChatroomMember> members;
        std::map<std::string, std::int64_t> arrival;  // kept after a member leaves
        std::map<std::string, int> clientsIn;         // the clients of each account in the room
        std::vector<std::shared_ptr<ImMessage>> history;
        std::int64_t nextArrival = 0;
    };
    Room* find(const std::string& roomId);
    const Room* find(const std::string& roomId) const;
    static void arrive(Room& room, const std::string& userId);
    static void dropClients(Room& room, const std::string& userId, int count);

    mutable std::mutex mutex_;
    std::map<std::string, Room> rooms_;
};

}  // namespace parlivo
