#pragma once

#include <string>

namespace parlivo {

// A member of a chat room as the room shows it: the name and avatar used in that room.
struct ImChatroomMember {
    std::string roomId;
    std::string userId;
    std::string roomNickname;
    std::string roomAvatar;
    int type = 0;  // 1 the creator, 2 a manager, 0, -1, -2 other members
    bool isMuted = false;
    bool isInBlackList = false;
};

// What a chat-room message carries of its sender: the sender's name and avatar in the room.
struct ImChatroomMessageExt {
    std::string roomNickname;
    std::string roomAvatar;
};

}  // namespace parlivo
