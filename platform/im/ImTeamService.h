#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImTeamDetails.h"
#include "platform/im/ImTeamManagers.h"
#include "platform/im/ImTeamMembership.h"
#include "platform/im/ImTeamObserver.h"

namespace parlivo {

class ImServiceDoor;
class ImTeamContext;

using ImTeamInfoCompletion = std::function<void(const std::optional<ImError>& error, const ImTeam& team)>;

// The signed-in account's teams, kept by the service: what the account reads of them here, and
// through its families the calls that change who is in a team (ImTeamMembership), what its
// owner and managers change (ImTeamManagers) and its details (ImTeamDetails). Reads answer from what the
// service holds now; every call completes on the main loop's next turn, as a reply would, with 408 offline,
// 803 for a team that is gone, 810 when the signed-in account is not a member, 802 for another account the
// call names that is not, and 403 for a call the account has no right to. The devices of every account a call
// changes hear it through ImTeamObserver.
class ImTeamService : public ImClientService,
                      public ImTeamMembership,
                      public ImTeamManagers,
                      public ImTeamDetails {
  public:
    std::vector<ImTeam> allMyTeams() const;
    // Any team the service knows while an account is signed in (an invitation names teams the
    // account is not in yet); none for a team that is gone.
    std::optional<ImTeam> teamById(const std::string& teamId) const;
    bool isMyTeam(const std::string& teamId) const;
    // The account's record in the team; none when it is not a member.
    std::optional<ImTeamMember> teamMember(const std::string& userId, const std::string& teamId) const;

    void fetchTeamMembers(const std::string& teamId, ImTeamMembersCompletion completion);
    void fetchTeamInfo(const std::string& teamId, ImTeamInfoCompletion completion);

    void addObserver(std::weak_ptr<ImTeamObserver> observer);
    void removeObserver(const ImTeamObserver* observer);

    // Every call with its arguments in the order it takes them ("ImTeamService.addUsers(bob+carol,
    // <team>, <postscript>)": a list of accounts joined by "+").
    const CallLog& callLog() const;

  private:
    friend class ImClient;

    explicit ImTeamService(std::shared_ptr<ImServiceDoor> door);
    explicit ImTeamService(const std::shared_ptr<ImTeamContext>& context);
    void notify(ImTeamChange change, const ImTeam& team);

    const std::shared_ptr<ImTeamContext> context_;
    ImObserverList<ImTeamObserver> observers_;
};

}  // namespace parlivo
