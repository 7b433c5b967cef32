#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImChatroomMember.h"
#include "platform/im/ImError.h"

namespace parlivo {

// A chat room as the service shows it.
struct ImChatroom {
    std::string roomId;
    std::string name;
    std::string creator;  // the host's account
    std::string announcement;
    std::string ext;
    std::int64_t onlineUserCount = 0;
};

// The codes of chat-room calls, beside the service's common ones (408 offline, 403 for a call
// the account has no right to, 404 for an account that is no member of the room).
enum ImChatroomErrorCode : int {
    kImErrorChatroomNotFound = 13002,
    kImErrorChatroomBlackListed = 13003,  // entering a room whose black list holds the account
    kImErrorChatroomMuted = 13004,        // sending while muted
    kImErrorNotInChatroom = 13005,        // a call on a room this client has not entered
};

// Which members a page lists.
enum ImChatroomFetchMemberType : int {
    ImChatroomFetchMemberTypeTemp = 1,     // the guests, type -2
    ImChatroomFetchMemberTypeRegular = 2,  // the fixed members, types 1, 2, 0 and -1
};

// Why a client was put out of a room.
enum ImChatroomKickReason : int {
    ImChatroomKickReasonByManager = 2,
    ImChatroomKickReasonBlacklist = 5,
};

// Where a client's link to an entered room stands.
enum ImChatroomConnectionState : int {
    ImChatroomConnectionStateEntering = 0,
    ImChatroomConnectionStateEnterOK = 1,
    ImChatroomConnectionStateEnterFailed = 2,
    ImChatroomConnectionStateLoseConnection = 3,
};

// The notification messages of a room: who changed whom.
enum ImChatroomEventType : int {
    ImChatroomEventTypeAddBlack = 303,
    ImChatroomEventTypeRemoveBlack = 304,
    ImChatroomEventTypeAddMute = 305,
    ImChatroomEventTypeRemoveMute = 306,
    ImChatroomEventTypeAddManager = 307,
    ImChatroomEventTypeRemoveManager = 308,
    ImChatroomEventTypeAddCommon = 309,
    ImChatroomEventTypeRemoveCommon = 310,
    ImChatroomEventTypeKicked = 313,
};

// The name and avatar the account shows in the room it enters (its record's, when empty).
struct ImChatroomEnterRequest {
    std::string roomId;
    std::string roomNickname;
    std::string roomAvatar;
};

// One page of a kind of members, after `lastMember` (none: from the first).
struct ImChatroomMemberQuery {
    std::string roomId;
    std::optional<ImChatroomMember> lastMember;
    int type = ImChatroomFetchMemberTypeRegular;
    int limit = 100;
};

struct ImChatroomMembersByIdsQuery {
    std::string roomId;
    std::vector<std::string> userIds;
};

// Turns a role or a listing of one member on (`enable`) or off.
struct ImChatroomMemberUpdate {
    std::string roomId;
    std::string userId;
    bool enable = false;
};

struct ImChatroomKickRequest {
    std::string roomId;
    std::string userId;
};

using ImChatroomEnterCompletion = std::function<void(const std::optional<ImError>& error,
                                                     const ImChatroom& chatroom, const ImChatroomMember& me)>;
using ImChatroomInfoCompletion =
    std::function<void(const std::optional<ImError>& error, const ImChatroom& chatroom)>;
using ImChatroomMembersCompletion =
    std::function<void(const std::optional<ImError>& error, const std::vector<ImChatroomMember>& members)>;

}  // namespace parlivo
