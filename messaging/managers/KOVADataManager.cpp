/*
 * Answers the chat kit's questions about names and avatars from what the messaging client already
 * holds, without waiting for the profiles it finds missing. Outside chatrooms a missing profile is
 * handed to the request object, which tells the kit later that the user changed, so the same
 * question then gets a fuller answer. In chatrooms the name and avatar belong to the room and come
 * from the message or from the user's own room entry.
 */
#include "messaging/managers/KOVADataManager.h"

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImCustomObject.h"

namespace parlivo {

KOVADataManager::KOVADataManager()
    : defaultUserAvatar_(ui::Image::imageNamed("avatar_user")),
      defaultTeamAvatar_(ui::Image::imageNamed("avatar_team")) {}

std::shared_ptr<KOVADataManager> KOVADataManager::sharedInstance() {
    return SingleInstance<KOVADataManager>::get(
        [] { return std::shared_ptr<KOVADataManager>(new KOVADataManager()); });
}

std::optional<ChatKitInfo> KOVADataManager::infoByUser_inSession(const std::string& userId,
                                                                 const std::optional<ImSession>& session) {
    ChatKitInfo info;
    info.infoId = userId;
    info.showName = userId;
    // A session alone says nothing about a room nickname, so a chatroom gets the bare id, without
    // avatar or profile request.
    if (session && session->sessionType == ImSessionType::Chatroom) {
        return info;
    }
    const auto client = ImClient::instance();
    const auto user = client->userService()->userInfo(userId);
    // Looked up for team sessions only; in others the empty member makes nickname_memberInfo skip
    // the team nickname.
    const auto member = session && session->sessionType == ImSessionType::Team
                            ? client->teamService()->teamMember(userId, session->sessionId)
                            : std::nullopt;
    if (const auto name = nickname_memberInfo(user, member)) {
        info.showName = *name;
    }
    // A user can be known without a profile, for instance with just an alias, so both levels are
    // checked before the avatar address is read.
    const bool hasProfile = user && user->userInfo;
    info.avatarUrlString = hasProfile ? user->userInfo->thumbAvatarUrl : std::string();
    info.avatarImage = defaultUserAvatar_;
    // The kit gets its answer now, with the default avatar, and the fetch runs behind it. Repeated
    // questions are harmless, because an id already waiting is not queued again.
    if (!hasProfile) {
        request_->requestUserIds({userId});
    }
    return info;
}

std::optional<ChatKitInfo> KOVADataManager::infoByUser_withMessage(const std::string& userId,
                                                                   const ImMessage& message) {
    if (message.session.sessionType != ImSessionType::Chatroom) {
        return infoByUser_inSession(userId, message.session);
    }
    ChatKitInfo info;
    info.infoId = userId;
    info.avatarImage = defaultUserAvatar_;
    // The user's own entry comes from the chatroom manager, other senders' from the extension
    // their message carries. When neither is there, the name stays empty and the default avatar
    // stands.
    if (userId == ImClient::instance()->loginService()->currentAccount()) {
        const auto manager = KOVAChatroomManager::sharedInstance();
        if (const auto mine = manager ? manager->myInfo(message.session.sessionId) : nullptr) {
            info.showName = mine->roomNickname;
            info.avatarUrlString = mine->roomAvatar;
        }
    } else if (message.messageExt) {
        info.showName = message.messageExt->roomNickname;
        info.avatarUrlString = message.messageExt->roomAvatar;
    }
    return info;
}

std::optional<ChatKitInfo> KOVADataManager::infoByTeam(const std::string& teamId) {
    ChatKitInfo info;
    info.infoId = teamId;
    info.avatarImage = defaultTeamAvatar_;
    if (const auto team = ImClient::instance()->teamService()->teamById(teamId)) {
        info.showName = team->teamName;
        info.avatarUrlString = team->thumbAvatarUrl;
    }
    return info;
}

std::optional<std::string> KOVADataManager::tipMessage(const ImMessage& message) {
    if (message.messageType() != kImMessageTypeCustom) {
        return std::nullopt;
    }
    // Both casts give null for another type or a null pointer, so a custom message with a foreign
    // attachment ends as no tip.
    const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    const auto attachment =
        custom ? std::dynamic_pointer_cast<KOVACustomAttachmentInfo>(custom->attachment) : nullptr;
    return attachment ? attachment->formatedMessage() : std::nullopt;
}

std::optional<std::string> KOVADataManager::nickname_memberInfo(
    const std::optional<ImUser>& user, const std::optional<ImTeamMember>& memberInfo) const {
    if (user && !user->alias.empty()) {
        return user->alias;
    }
    if (memberInfo && !memberInfo->nickname.empty()) {
        return memberInfo->nickname;
    }
    if (user && user->userInfo && !user->userInfo->nickName.empty()) {
        return user->userInfo->nickName;
    }
    return std::nullopt;
}

}  // namespace parlivo
