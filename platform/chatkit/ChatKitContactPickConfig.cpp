#include "platform/chatkit/ChatKitContactPickConfig.h"

#include <algorithm>

#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

namespace {

ChatKitInfo pickInfoOr(const std::optional<ChatKitInfo>& info, const std::string& id) {
    if (info && !info->showName.empty()) {
        return *info;
    }
    return ChatKitInfo{id, id, {}, {}, {}};
}

}  // namespace

std::vector<std::string> ChatKitContactPickConfig::shownIds(const ImClient& client) const {
    auto ids = allIds(client);
    std::erase_if(ids, [this](const std::string& id) {
        return std::find(filterIds.begin(), filterIds.end(), id) != filterIds.end();
    });
    return ids;
}

std::vector<std::string> ChatKitFriendPickConfig::allIds(const ImClient& client) const {
    std::vector<std::string> ids;
    for (const auto& user : client.userService()->myFriends()) {
        ids.push_back(user.userId);
    }
    return ids;
}

ChatKitInfo ChatKitFriendPickConfig::infoOf(const std::string& id) const {
    return pickInfoOr(ChatKit::shared().infoByUser(id, std::nullopt), id);
}

std::vector<std::string> ChatKitTeamPickConfig::allIds(const ImClient& client) const {
    std::vector<std::string> ids;
    for (const auto& team : client.teamService()->allMyTeams()) {
        ids.push_back(team.teamId);
    }
    return ids;
}

ChatKitInfo ChatKitTeamPickConfig::infoOf(const std::string& id) const {
    return pickInfoOr(ChatKit::shared().infoByTeam(id), id);
}

}  // namespace parlivo
