#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImTeamObserver.h"

namespace parlivo {

class ImLocalService;
struct ImTeamEntry;

// How the accounts a team call touches hear of it: the team observers of their devices, the
// team's notification message in its conversation, and the system notification of a request to
// join or of its answer.
class ImTeamNotices {
  public:
    explicit ImTeamNotices(std::shared_ptr<ImLocalService> service);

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

  private:
    const std::shared_ptr<ImLocalService> service_;
};

}  // namespace parlivo
