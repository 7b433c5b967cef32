#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKit.h"

namespace parlivo {

class ImClient;

// What a contact picker offers: the ids of its kind less `filterIds`, with the data provider's
// names; one pick or several (`multiSelect`), some already ticked.
class ChatKitContactPickConfig {
  public:
    virtual ~ChatKitContactPickConfig() = default;

    std::vector<std::string> filterIds;
    bool multiSelect = false;
    std::vector<std::string> alreadySelectedMemberId;

    using IdsLoaded = std::function<void(const std::vector<std::string>& ids)>;

    virtual std::string title() const = 0;
    // Every id of the kind, in the service's order, once known (at once for what the client
    // holds; a failed fetch gives none).
    virtual void loadIds(const ImClient& client, IdsLoaded loaded) const = 0;
    // What a row shows for an id.
    virtual ChatKitInfo infoOf(const std::string& id) const = 0;

    // The ids without the filtered ones.
    std::vector<std::string> shownIds(std::vector<std::string> ids) const;
};

// The signed-in account's friends.
class ChatKitFriendPickConfig : public ChatKitContactPickConfig {
  public:
    std::string title() const override { return "选择联系人"; }
    void loadIds(const ImClient& client, IdsLoaded loaded) const override;
    ChatKitInfo infoOf(const std::string& id) const override;
};

// The teams the signed-in account belongs to.
class ChatKitTeamPickConfig : public ChatKitContactPickConfig {
  public:
    std::string title() const override { return "选择群组"; }
    void loadIds(const ImClient& client, IdsLoaded loaded) const override;
    ChatKitInfo infoOf(const std::string& id) const override;
};

// The members of one team, as the service answers them; several are ticked, then "确定".
class ChatKitTeamMemberPickConfig : public ChatKitContactPickConfig {
  public:
    explicit ChatKitTeamMemberPickConfig(std::string teamId) : teamId(std::move(teamId)) {
        multiSelect = true;
    }

    std::string teamId;

    std::string title() const override { return "选择联系人"; }
    void loadIds(const ImClient& client, IdsLoaded loaded) const override;
    ChatKitInfo infoOf(const std::string& id) const override;
};

}  // namespace parlivo
