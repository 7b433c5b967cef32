#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImTeam.h"

namespace parlivo {

class ImTeamContext;

using ImTeamCreateCompletion =
    std::function<void(const std::optional<ImError>& error, const std::string& teamId)>;
using ImTeamMembersCompletion =
    std::function<void(const std::optional<ImError>& error, const std::vector<ImTeamMember>& members)>;
using ImTeamApplyCompletion = std::function<void(const std::optional<ImError>& error, int applyStatus)>;

// Who is in a team, as ImTeamService's calls change it: creating a team, applying to one and
// inviting with their answers, adding and removing members, quitting and dismissing. A class
// group (ImTeamTypeAdvanced) invites: the invited account gets a system notification of type 2
// and joins when it accepts. An application to a team that needs verification reaches the owner
// as a notification of type 0; refusals reach the other side as types 1 and 3.
class ImTeamMembership {
  public:
    // `users` are the members asked for, the creator among them or not: the creator becomes the
    // owner. An account the service does not know refuses the whole call (404).
    void createTeam(const ImCreateTeamOption& option, const std::vector<std::string>& users,
                    ImTeamCreateCompletion completion);
    // 809 for a member; by the team's join mode: joined at once, waiting for the owner, or 403.
    void applyToTeam(const std::string& teamId, const std::string& message, ImTeamApplyCompletion completion);
    // Answers to an application (owner only) and to an invitation (the invited account); 509
    // when there is no such request waiting.
    void passApplyToTeam(const std::string& teamId, const std::string& userId,
                         ImTeamApplyCompletion completion);
    void rejectApplyToTeam(const std::string& teamId, const std::string& userId,
                           const std::string& rejectReason, ImCompletion completion);
    void acceptInvite(const std::string& teamId, const std::string& invitorId, ImCompletion completion);
    void rejectInvite(const std::string& teamId, const std::string& invitorId,
                      const std::string& rejectReason, ImCompletion completion);
    // A member adds accounts: a discussion group takes them at once and answers their records;
    // a class group invites them (answering none yet).
    void addUsers(const std::vector<std::string>& users, const std::string& teamId,
                  const std::string& postscript, ImTeamMembersCompletion completion);
    // The owner removes anyone else, a manager only regular members.
    void kickUsers(const std::vector<std::string>& users, const std::string& teamId, ImCompletion completion);
    // An owner who quits hands the team to the next member; the last member's leaving ends it.
    void quitTeam(const std::string& teamId, ImCompletion completion);
    void dismissTeam(const std::string& teamId, ImCompletion completion);

  protected:
    explicit ImTeamMembership(std::shared_ptr<ImTeamContext> context);
    ~ImTeamMembership();

  private:
    const std::shared_ptr<ImTeamContext> context_;
};

}  // namespace parlivo
