/*
 * Gives the chat screens one shared place to look up user and team details and to announce changes
 * to them. Lookups are passed to a replaceable provider and come back empty while none is set.
 * Changes go out through the notification center, and one mutex guards the provider and the
 * hosting flag.
 */
#include "platform/chatkit/ChatKit.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

ChatKit& ChatKit::shared() {
    return *SingleInstance<ChatKit>::get([] { return std::shared_ptr<ChatKit>(new ChatKit()); });
}

void ChatKit::setProvider(std::shared_ptr<ChatKitDataProvider> provider) {
    std::lock_guard lock(mutex_);
    provider_ = std::move(provider);
}

// Returns a counted copy, so the lookups call the provider without holding the lock and it
// survives being replaced meanwhile.
std::shared_ptr<ChatKitDataProvider> ChatKit::provider() const {
    std::lock_guard lock(mutex_);
    return provider_;
}

std::optional<ChatKitInfo> ChatKit::infoByUser(const std::string& userId,
                                               const std::optional<ImSession>& session) {
    const auto asked = provider();
    return asked ? asked->infoByUser_inSession(userId, session) : std::nullopt;
}

std::optional<ChatKitInfo> ChatKit::infoByTeam(const std::string& teamId) {
    const auto asked = provider();
    return asked ? asked->infoByTeam(teamId) : std::nullopt;
}

void ChatKit::notifyUserInfoChanged(const std::vector<std::string>& userIds) {
    // The ids travel in the info dictionary under "userIds"; the member list below is posted as
    // the object, where chatroomMembersOf looks for it.
    NotificationCenter::defaultCenter().post(kChatKitUserInfoUpdatedNotice, {}, Value{{"userIds", userIds}});
}

void ChatKit::notifyChatroomMembersChanged(const std::vector<ImChatroomMember>& members) {
    NotificationCenter::defaultCenter().post(kChatKitChatroomMemberInfoUpdatedNotification, members);
}

std::vector<ImChatroomMember> ChatKit::chatroomMembersOf(const Notification& notification) {
    // Another notification, or an object of a different type, yields an empty list.
    if (notification.name != kChatKitChatroomMemberInfoUpdatedNotification) {
        return {};
    }
    const auto* members = notification.objectAs<std::vector<ImChatroomMember>>();
    return members != nullptr ? *members : std::vector<ImChatroomMember>();
}

bool ChatKit::hostUserInfos() const {
    std::lock_guard lock(mutex_);
    return hostUserInfos_;
}

void ChatKit::setHostUserInfos(bool hostUserInfos) {
    std::lock_guard lock(mutex_);
    hostUserInfos_ = hostUserInfos;
}

}  // namespace parlivo
