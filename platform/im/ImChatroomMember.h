#pragma once

#include <string>

namespace parlivo {

// What a member is to a room.
enum ImChatroomMemberType : int {
    ImChatroomMemberTypeCreator = 1,
    ImChatroomMemberTypeManager = 2,
    ImChatroomMemberTypeNormal = 0,  // a fixed member
    ImChatroomMemberTypeLimit = -1,  // a muted member
    ImChatroomMemberTypeGuest = -2,  // in the room only while entered
};

// A member of a chat room as the room shows it: the name and avatar used in that room.
struct ImChatroomMember {
    std::string roomId;
    std::string userId;
    std::string roomNickname;
    std::string roomAvatar;
    int type = ImChatroomMemberTypeNormal;  // an `ImChatroomMemberType`
    bool isMuted = false;
    bool isInBlackList = false;
};

// What a chat-room message carries of its sender: the sender's name and avatar in the room.
struct ImChatroomMessageExt {
    std::string roomNickname;
    std::string roomAvatar;
};

}  // namespace parlivo
