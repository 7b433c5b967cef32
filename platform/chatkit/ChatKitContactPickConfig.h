#pragma once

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

    virtual std::string title() const = 0;
    // Every id of the kind, in the service's order.
    virtual std::vector<std::string> allIds(const ImClient& client) const = 0;
    // What a row shows for an id.
    virtual ChatKitInfo infoOf(const std::string& id) const = 0;

    // allIds without the filtered ones.
    std::vector<std::string> shownIds(const ImClient& client) const;
};

// The signed-in account's friends.
class ChatKitFriendPickConfig : public ChatKitContactPickConfig {
  public:
    std::string title() const override { return "选择联系人"; }
    std::vector<std::string> allIds(const ImClient& client) const override;
    ChatKitInfo infoOf(const std::string& id) const override;
};

// The teams the signed-in account belongs to.
class ChatKitTeamPickConfig : public ChatKitContactPickConfig {
  public:
    std::string title() const override { return "选择群组"; }
    std::vector<std::string> allIds(const ImClient& client) const override;
    ChatKitInfo infoOf(const std::string& id) const override;
};

}  // namespace parlivo
