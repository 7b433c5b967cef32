/*
 * Holds all rooms in one map behind one mutex. The public methods take the lock and then work
 * through find, arrive and dropClients, which do not lock and so must be called with it held.
 * Entering raises a per-account client count that leave and leaveAll lower again, and only an
 * account's first and last client move the online count. Arrival numbers, given once per account,
 * order the member list and mark where a page goes on. Readers get copies, so nothing they hold
 * points into the map.
 */
#include "platform/im/ImChatroomRooms.h"

#include <algorithm>

#include "platform/im/ImMessage.h"

namespace parlivo {

namespace {

// The temporary kind selects guests and the regular kind everyone else, muted members and the
// creator included. Another value matches nobody, so its page is empty.
bool isOfKind(const ImChatroomMember& member, int kind) {
    const bool guest = member.type == ImChatroomMemberTypeGuest;
    return kind == ImChatroomFetchMemberTypeTemp ? guest : kind == ImChatroomFetchMemberTypeRegular && !guest;
}

// A guest is a member only while in the room; one on the black list stays listed, so that it
// cannot enter again.
bool isPassingGuest(const ImChatroomMember& member) {
    return member.type == ImChatroomMemberTypeGuest && !member.isInBlackList;
}

}  // namespace

// The pointer leads into rooms_ and holds only while the caller keeps mutex_: once it is released,
// removeRoom may destroy the room.
ImChatroomRooms::Room* ImChatroomRooms::find(const std::string& roomId) {
    const auto found = rooms_.find(roomId);
    return found == rooms_.end() ? nullptr : &found->second;
}

const ImChatroomRooms::Room* ImChatroomRooms::find(const std::string& roomId) const {
    const auto found = rooms_.find(roomId);
    return found == rooms_.end() ? nullptr : &found->second;
}

void ImChatroomRooms::arrive(Room& room, const std::string& userId) {
    // An account that left and comes back keeps its old number, and with it its old place in the
    // list.
    if (!room.arrival.contains(userId)) {
        room.arrival[userId] = room.nextArrival++;
    }
}

void ImChatroomRooms::putRoom(const ImChatroom& info, const std::vector<ImChatroomMember>& members) {
    std::lock_guard lock(mutex_);
    // Replacing a room starts from an empty one: history, arrival numbers and client counts of the
    // old room are gone, while the online count is taken from `info` as given.
    auto& room = rooms_[info.roomId] = Room{};
    room.info = info;
    // Each record is a copy so that its room id can be set to this room's. For an account listed
    // twice the first position and the last record win.
    for (auto member : members) {
        member.roomId = info.roomId;
        arrive(room, member.userId);
        room.members[member.userId] = member;
    }
}

void ImChatroomRooms::removeRoom(const std::string& roomId) {
    std::lock_guard lock(mutex_);
    rooms_.erase(roomId);
}

std::optional<ImChatroom> ImChatroomRooms::room(const std::string& roomId) const {
    std::lock_guard lock(mutex_);
    const auto* room = find(roomId);
    return room ? std::optional(room->info) : std::nullopt;
}

std::optional<ImChatroomMember> ImChatroomRooms::member(const std::string& roomId,
                                                        const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto* room = find(roomId);
    if (!room || !room->members.contains(userId)) {
        return std::nullopt;
    }
    return room->members.at(userId);
}

void ImChatroomRooms::putMember(const ImChatroomMember& member) {
    std::lock_guard lock(mutex_);
    if (auto* room = find(member.roomId)) {
        // members() reads the number of each member with at(), which throws when there is none, so
        // whatever adds a member must also call arrive.
        arrive(*room, member.userId);
        room->members[member.userId] = member;
    }
}

void ImChatroomRooms::removeMember(const std::string& roomId, const std::string& userId) {
    std::lock_guard lock(mutex_);
    if (auto* room = find(roomId)) {
        // Only the record goes. The arrival number stays, and so does the client count: the
        // account is still counted online until leave or leaveAll runs.
        room->members.erase(userId);
    }
}

std::optional<ImError> ImChatroomRooms::enter(const ImChatroomEnterRequest& request,
                                              const std::string& userId, ImChatroomMember& me) {
    std::lock_guard lock(mutex_);
    auto* room = find(request.roomId);
    if (!room) {
        return ImError{kImErrorChatroomNotFound, "no such chat room"};
    }
    // The black list is checked before anything is written, so a refused account leaves no new
    // record, count or arrival number.
    const auto found = room->members.find(userId);
    if (found != room->members.end() && found->second.isInBlackList) {
        return ImError{kImErrorChatroomBlackListed, "the account is on the room's black list"};
    }
    // This creates the record when there is none. `found` was looked up before, and inserting into
    // a map keeps its iterators valid, so it still tells a new account from a known one.
    auto& member = room->members[userId];
    if (found == room->members.end()) {
        member.roomId = request.roomId;
        member.userId = userId;
        member.type = ImChatroomMemberTypeGuest;
    }
    if (!request.roomNickname.empty()) {
        member.roomNickname = request.roomNickname;
    }
    if (!request.roomAvatar.empty()) {
        member.roomAvatar = request.roomAvatar;
    }
    arrive(*room, userId);
    // With two clients of one account, the first takes the count from 0 to 1 and raises the online
    // count; the second takes it from 1 to 2 and does not.
    if (room->clientsIn[userId]++ == 0) {
        ++room->info.onlineUserCount;
    }
    me = member;
    return std::nullopt;
}

void ImChatroomRooms::dropClients(Room& room, const std::string& userId, int count) {
    const auto in = room.clientsIn.find(userId);
    if (in == room.clientsIn.end()) {
        return;
    }
    // The count cannot fall below zero. Dropping 1 of 2 leaves 1, and the account stays online
    // with its record untouched.
    in->second -= std::min(count, in->second);
    if (in->second > 0) {
        return;
    }
    // An entry exists only while the account has a client inside, so a later enter starts from 0
    // and counts it online again.
    room.clientsIn.erase(in);
    room.info.onlineUserCount = std::max<std::int64_t>(0, room.info.onlineUserCount - 1);
    const auto member = room.members.find(userId);
    if (member != room.members.end() && isPassingGuest(member->second)) {
        room.members.erase(member);
    }
}

void ImChatroomRooms::leave(const std::string& roomId, const std::string& userId) {
    std::lock_guard lock(mutex_);
    if (auto* room = find(roomId)) {
        dropClients(*room, userId, 1);
    }
}

void ImChatroomRooms::leaveAll(const std::string& roomId, const std::string& userId) {
    std::lock_guard lock(mutex_);
    if (auto* room = find(roomId)) {
        // The whole count is passed so that nothing remains. contains is asked first because
        // operator[] would insert an entry of 0 for an account without clients.
        dropClients(*room, userId, room->clientsIn.contains(userId) ? room->clientsIn[userId] : 0);
        // A guest a test seeded has no client of its own to leave with.
        const auto member = room->members.find(userId);
        if (member != room->members.end() && isPassingGuest(member->second)) {
            room->members.erase(member);
        }
    }
}

std::vector<ImChatroomMember> ImChatroomRooms::members(const ImChatroomMemberQuery& query) const {
    std::lock_guard lock(mutex_);
    const auto* room = find(query.roomId);
    if (!room) {
        return {};
    }
    // Arrival numbers start at 0, so -1 lets everyone through. That also happens when the last
    // member never came to this room: the listing starts from the beginning.
    std::int64_t after = -1;
    if (query.lastMember && room->arrival.contains(query.lastMember->userId)) {
        after = room->arrival.at(query.lastMember->userId);
    }
    std::vector<std::pair<std::int64_t, const ImChatroomMember*>> listed;
    for (const auto& [userId, member] : room->members) {
        const auto arrival = room->arrival.at(userId);
        if (arrival > after && isOfKind(member, query.type)) {
            listed.emplace_back(arrival, &member);
        }
    }
    // Numbers are unique within a room, so the pointers beside them never decide the order.
    std::sort(listed.begin(), listed.end());
    std::vector<ImChatroomMember> page;
    for (const auto& [arrival, member] : listed) {
        // Checked before adding, so a limit of 0 or less gives an empty page.
        if (static_cast<int>(page.size()) >= query.limit) {
            break;
        }
        page.push_back(*member);
    }
    return page;
}

void ImChatroomRooms::keepMessage(const std::string& roomId, std::shared_ptr<ImMessage> message) {
    std::lock_guard lock(mutex_);
    if (auto* room = find(roomId)) {
        room->history.push_back(std::move(message));
    }
}

std::vector<std::shared_ptr<ImMessage>> ImChatroomRooms::history(const std::string& roomId, double before,
                                                                 int limit) const {
    std::lock_guard lock(mutex_);
    const auto* room = find(roomId);
    std::vector<std::shared_ptr<ImMessage>> page;
    if (!room) {
        return page;
    }
    // Kept in the order they came, which is the order of their times.
    for (auto it = room->history.rbegin(); it != room->history.rend(); ++it) {
        if (static_cast<int>(page.size()) >= limit) {
            break;
        }
        // With times 10, 20 and 30, `before` 30 and limit 1, the walk from the newest skips 30,
        // takes 20 and stops.
        if (before <= 0 || (*it)->timestamp < before) {
            auto copy = (*it)->copy();
            copy->messageExt = (*it)->messageExt;
            page.push_back(std::move(copy));
        }
    }
    return page;
}

}  // namespace parlivo
