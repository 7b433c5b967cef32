#pragma once

#include <string>
#include <vector>

#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImTeamObserver.h"

namespace parlivo {

class ImMessageDelivery;
class ImServiceClients;
class ImTeamRules;
struct ImTeamEntry;

// How the accounts a team call touches hear of it, on the service's side: the team observers of
// their devices, the team's notification message in its conversation, and the system
// notification of a request to join or of its answer.
class ImTeamNotices {
  public:
    ImTeamNotices(const ImTeamRules& rules, const ImServiceClients& clients,
                  const ImMessageDelivery& delivery);

    // The team observers on every device of each account hear `change` of the team.
    void tell(const std::vector<std::string>& accounts, ImTeamChange change, const ImTeamEntry& team) const;
    // The devices of the team's members hear onTeamMemberChanged: who is in it, a role or a
    // nickname changed.
    void tellMembersChanged(const ImTeamEntry& team) const;
    // The team's notification message of a change, from `source`, into the team conversation of
    // every account in `receivers` (members before and after the change) on all their devices.
    void postTeamNotice(const ImTeamEntry& team, const std::vector<std::string>& receivers,
                        const std::string& source, int operationType,
                        const std::vector<std::string>& targets) const;
    // The system notification of a team request or its answer, posted to `to`.
    void postTeamNotification(const std::string& to, ImSystemNotificationType type, const std::string& from,
                              const std::string& teamId, const std::string& postscript) const;
    // A change that leaves the members as they were (a name, the managers): the team is stored,
    // its members' devices hear of the update and the team notice of `account`'s change goes to
    // its conversation.
    void storeUpdate(const ImTeamEntry& team, const std::string& account, int operationType,
                     const std::vector<std::string>& targets) const;

  private:
    const ImTeamRules& rules_;
    const ImServiceClients& clients_;
    const ImMessageDelivery& delivery_;
};

}  // namespace parlivo
