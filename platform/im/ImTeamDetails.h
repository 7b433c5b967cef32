#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImServiceRequests.h"

namespace parlivo {

class ImTeamContext;

// What members change of a team's details through ImTeamService, other than its name: the four
// modes of a class group (the owner and managers only; a discussion group has none), its
// introduction and avatar (as the team's name: see ImTeamManagers), a member's nickname in it and
// the signed-in account's own alert setting. A team that is gone answers 803, an account not in
// it 810, a call without the right 403, and a nickname for an account not in the team 802.
// Members' devices hear a changed team through onTeamUpdated, a changed nickname through
// onTeamMemberChanged; the alert setting is the account's own, so only its devices hear it.
class ImTeamDetails {
  public:
    // ImTeamJoinMode, ImTeamInviteMode, ImTeamBeInviteMode, ImTeamUpdateInfoMode.
    void updateTeamJoinMode(int mode, const std::string& teamId, ImCompletion completion);
    void updateTeamInviteMode(int mode, const std::string& teamId, ImCompletion completion);
    void updateTeamBeInviteMode(int mode, const std::string& teamId, ImCompletion completion);
    void updateTeamUpdateInfoMode(int mode, const std::string& teamId, ImCompletion completion);
    void updateTeamIntro(const std::string& intro, const std::string& teamId, ImCompletion completion);
    void updateTeamAvatar(const std::string& avatarUrl, const std::string& teamId, ImCompletion completion);
    // A member names itself; the owner and managers of a class group name any member.
    void updateUserNick(const std::string& userId, const std::string& newNick, const std::string& teamId,
                        ImCompletion completion);
    void updateNotifyState(bool notify, const std::string& teamId, ImCompletion completion);

  protected:
    explicit ImTeamDetails(std::shared_ptr<ImTeamContext> context);
    ~ImTeamDetails();

  private:
    // The one step of every mode and every text of the team.
    void updateTeam(const std::string& operation, const std::vector<std::string>& arguments,
                    const std::string& teamId, const ImTeamDetail& detail, ImCompletion completion);

    const std::shared_ptr<ImTeamContext> context_;
};

}  // namespace parlivo
