/*
 * Supplies a contact picker with ids and with the name to show for each. Friends and teams come
 * from what the client already holds, so `loaded` runs before loadIds returns; team members are
 * fetched, so it runs when the service answers.
 */
#include "platform/chatkit/ChatKitContactPickConfig.h"

#include <algorithm>

#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

namespace {

// An answer with an empty name is dropped whole, avatar included, and the id stands in as the name
// so that a row is not blank.
ChatKitInfo pickInfoOr(const std::optional<ChatKitInfo>& info, const std::string& id) {
    if (info && !info->showName.empty()) {
        return *info;
    }
    return ChatKitInfo{id, id, {}, {}, {}};
}

}  // namespace

// Takes the list by value and erases in place, so the remaining ids keep their order.
std::vector<std::string> ChatKitContactPickConfig::shownIds(std::vector<std::string> ids) const {
    std::erase_if(ids, [this](const std::string& id) {
        return std::find(filterIds.begin(), filterIds.end(), id) != filterIds.end();
    });
    return ids;
}

void ChatKitFriendPickConfig::loadIds(const ImClient& client, IdsLoaded loaded) const {
    std::vector<std::string> ids;
    for (const auto& user : client.userService()->myFriends()) {
        ids.push_back(user.userId);
    }
    loaded(ids);
}

ChatKitInfo ChatKitFriendPickConfig::infoOf(const std::string& id) const {
    return pickInfoOr(ChatKit::shared().infoByUser(id, std::nullopt), id);
}

void ChatKitTeamPickConfig::loadIds(const ImClient& client, IdsLoaded loaded) const {
    std::vector<std::string> ids;
    for (const auto& team : client.teamService()->allMyTeams()) {
        ids.push_back(team.teamId);
    }
    loaded(ids);
}

ChatKitInfo ChatKitTeamPickConfig::infoOf(const std::string& id) const {
    return pickInfoOr(ChatKit::shared().infoByTeam(id), id);
}

void ChatKitTeamMemberPickConfig::loadIds(const ImClient& client, IdsLoaded loaded) const {
    // The callback captures `loaded` but not this config, so the config need not outlive the
    // fetch. The error is ignored and whatever members arrive are passed on.
    client.teamService()->fetchTeamMembers(
        teamId, [loaded = std::move(loaded)](const std::optional<ImError>&,
                                             const std::vector<ImTeamMember>& members) {
            std::vector<std::string> ids;
            for (const auto& member : members) {
                ids.push_back(member.userId);
            }
            loaded(ids);
        });
}

ChatKitInfo ChatKitTeamMemberPickConfig::infoOf(const std::string& id) const {
    return pickInfoOr(ChatKit::shared().infoByUser(id, std::nullopt), id);
}

}  // namespace parlivo
