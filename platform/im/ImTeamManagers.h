#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImError.h"

namespace parlivo {

class ImTeamContext;

// What a team's owner and managers change through ImTeamService: who owns the team, who manages
// it, and the team's name. The owner hands out the manager role; the owner and managers rename a
// class group, and so does any member while its update-info mode allows it (any member renames
// a discussion group). Members hear role changes through onTeamMemberChanged.
class ImTeamManagers {
  public:
    // `isLeave` also takes the old owner out of the team.
    void transferOwner(const std::string& teamId, const std::string& newOwnerId, bool isLeave,
                       ImCompletion completion);
    void updateTeamName(const std::string& teamName, const std::string& teamId, ImCompletion completion);
    // The owner of a class group only; every account given must be a member other than the
    // owner (802 otherwise).
    void addManagersToTeam(const std::string& teamId, const std::vector<std::string>& users,
                           ImCompletion completion);
    void removeManagersFromTeam(const std::string& teamId, const std::vector<std::string>& users,
                                ImCompletion completion);

  protected:
    explicit ImTeamManagers(std::shared_ptr<ImTeamContext> context);
    ~ImTeamManagers();

  private:
    const std::shared_ptr<ImTeamContext> context_;
};

}  // namespace parlivo
