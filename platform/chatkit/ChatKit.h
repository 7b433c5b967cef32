#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImChatroomMember.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImSession.h"
#include "platform/ui/Image.h"

namespace parlivo {

struct Notification;

// What the chat kit shows for a user or a team.
struct ChatKitInfo {
    std::string infoId;
    std::string showName;
    std::string avatarUrlString;
    std::string avatarImageName;
    ui::ImagePtr avatarImage;  // shown until, or instead of, the remote avatar
};

// The application's answers to the chat kit's questions about names and avatars. Every
// question is optional: without an answer the kit shows the bare id.
class ChatKitDataProvider {
  public:
    virtual ~ChatKitDataProvider() = default;
    virtual std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                            const std::optional<ImSession>& session) {
        (void)userId;
        (void)session;
        return std::nullopt;
    }
    virtual std::optional<ChatKitInfo> infoByTeam(const std::string& teamId) {
        (void)teamId;
        return std::nullopt;
    }
    // The sender of a message as its cell shows it.
    virtual std::optional<ChatKitInfo> infoByUser_withMessage(const std::string& userId,
                                                              const ImMessage& message) {
        (void)userId;
        (void)message;
        return std::nullopt;
    }
    // The text shown for a message the kit has no text of its own for; none: the kit's default.
    virtual std::optional<std::string> tipMessage(const ImMessage& message) {
        (void)message;
        return std::nullopt;
    }
};

// Posted by notifyUserInfoChanged, userInfo {"userIds": [...]}: the kit's screens ask again.
// Screens observe it while the kit does not host user information (hostUserInfos NO).
inline constexpr const char* kChatKitUserInfoUpdatedNotice = "ChatKitUserInfoUpdatedNotice";

// Posted by notifyChatroomMembersChanged: chat-room members' names, avatars or roles changed.
// The notification's object holds the changed records (chatroomMembersOf reads them).
inline constexpr const char* kChatKitChatroomMemberInfoUpdatedNotification =
    "ChatKitChatroomMemberInfoUpdatedNotification";

// The chat user-interface kit's shared settings: the data provider it asks.
class ChatKit {
  public:
    static ChatKit& shared();

    void setProvider(std::shared_ptr<ChatKitDataProvider> provider);
    std::shared_ptr<ChatKitDataProvider> provider() const;

    // The provider's answers; none without a provider or an answer.
    std::optional<ChatKitInfo> infoByUser(const std::string& userId, const std::optional<ImSession>& session);
    std::optional<ChatKitInfo> infoByTeam(const std::string& teamId);
    // Tells the kit's screens that these users' names or avatars changed.
    void notifyUserInfoChanged(const std::vector<std::string>& userIds);
    // Tells the kit's screens that these chat-room members' records changed.
    static void notifyChatroomMembersChanged(const std::vector<ImChatroomMember>& members);
    // The records a chat-room member notification carries; none for any other notification.
    static std::vector<ImChatroomMember> chatroomMembersOf(const Notification& notification);

    // Whether the users' names and avatars are the messaging client's own (YES, the default):
    // screens then hear changes from the user service's observers, otherwise from
    // kChatKitUserInfoUpdatedNotice.
    bool hostUserInfos() const;
    void setHostUserInfos(bool hostUserInfos);

  private:
    ChatKit() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<ChatKitDataProvider> provider_;
    bool hostUserInfos_ = true;
};

}  // namespace parlivo
