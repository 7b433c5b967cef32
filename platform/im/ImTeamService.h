#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImTeamObserver.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

using ImTeamCreateCompletion =
    std::function<void(const std::optional<ImError>& error, const std::string& teamId)>;
using ImTeamMembersCompletion =
    std::function<void(const std::optional<ImError>& error, const std::vector<ImTeamMember>& members)>;
using ImTeamInfoCompletion = std::function<void(const std::optional<ImError>& error, const ImTeam& team)>;
using ImTeamApplyCompletion = std::function<void(const std::optional<ImError>& error, int applyStatus)>;

// The signed-in account's teams, kept by the service. Reads answer from what the service holds
// now; every call completes on the main loop's next turn, as a reply would, with 408 offline, 803
// for a team that is gone, 802 for an account that is not a member and 403 for a call the
// account has no right to: the owner hands out the manager role, the owner and managers rename
// a class group and remove its regular members (any member renames a discussion group). A class group
// (ImTeamTypeAdvanced) invites: the invited account gets a system notification of type 2 and joins when it
// accepts. An application to a team that needs verification reaches the owner as a notification of type 0;
// refusals reach the other side as types 1 and 3. The devices of every account a call changes hear it through
// ImTeamObserver.
class ImTeamService : public std::enable_shared_from_this<ImTeamService> {
  public:
    std::vector<ImTeam> allMyTeams() const;
    // Any team the service knows while an account is signed in (an invitation names teams the
    // account is not in yet); none for a team that is gone.
    std::optional<ImTeam> teamById(const std::string& teamId) const;
    bool isMyTeam(const std::string& teamId) const;
    // The account's record in the team; none when it is not a member.
    std::optional<ImTeamMember> teamMember(const std::string& userId, const std::string& teamId) const;

    // `users` are the members asked for, the creator among them or not: the creator becomes the
    // owner. An account the service does not know refuses the whole call (404).
    void createTeam(const ImCreateTeamOption& option, const std::vector<std::string>& users,
                    ImTeamCreateCompletion completion);
    void fetchTeamMembers(const std::string& teamId, ImTeamMembersCompletion completion);
    void fetchTeamInfo(const std::string& teamId, ImTeamInfoCompletion completion);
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

    void addObserver(std::weak_ptr<ImTeamObserver> observer);
    void removeObserver(const ImTeamObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    using Reply = std::function<std::optional<ImError>(const std::string& account)>;

    ImTeamService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);
    std::string currentAccount() const;
    // Runs `reply` on the next turn for the signed-in account unless the call fails first, then
    // hands the error to `complete` (when there is one).
    void call(const std::string& operation, Reply reply,
              std::function<void(const std::optional<ImError>&)> complete);
    // Checks that the team exists and, when asked, that `account` is its member or owner.
    std::optional<ImError> checkTeam(const std::string& teamId, const std::string& account,
                                     std::optional<ImTeamEntry>& team, bool member, bool owner) const;
    // Checks the team (and, for an application, that `account` owns it), then takes the waiting
    // request of `user` of that type from `from`: an answer given once only.
    std::optional<ImError> takeTeamRequest(const std::string& teamId, const std::string& account,
                                           bool asOwner, const std::string& user,
                                           ImSystemNotificationType type, const std::string& from,
                                           std::optional<ImTeamEntry>& team) const;
    // The system notification of a team request or its answer, posted to `to`.
    void postTeamNotification(const std::string& to, ImSystemNotificationType type, const std::string& from,
                              const std::string& teamId, const std::string& postscript) const;
    // `joining` become members; the team's notification message says who let them in, and how.
    void joinTeam(ImTeamEntry& team, const std::vector<std::string>& joining, const std::string& source,
                  int operationType, const std::vector<std::string>& targets) const;
    // The team's notification message of a change, from `source`, into the team conversation of
    // every account in `receivers` (members before and after the change) on all their devices.
    void postTeamNotice(const ImTeamEntry& team, const std::vector<std::string>& receivers,
                        const std::string& source, int operationType,
                        const std::vector<std::string>& targets) const;
    // Checks the team and that `account` may rename it or change its regular members.
    std::optional<ImError> checkManager(const std::string& teamId, const std::string& account,
                                        std::optional<ImTeamEntry>& team) const;
    // Checks that the owner `account` may change the manager role of every one of `users`.
    std::optional<ImError> checkManagerChange(const std::string& teamId, const std::string& account,
                                              const std::vector<std::string>& users,
                                              std::optional<ImTeamEntry>& team) const;
    void invite(const ImTeamEntry& team, const std::string& invitor, const std::vector<std::string>& invited,
                const std::string& postscript) const;
    ImTeam teamOf(const ImTeamEntry& entry) const;
    ImTeamMember memberOf(const ImTeamEntry& team, const std::string& account) const;
    enum class Change { Added, Updated, Removed };
    // The devices of each account hear the change.
    void tell(const std::vector<std::string>& accounts, Change change, const ImTeamEntry& team) const;
    void notify(Change change, const ImTeam& team);

    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    CallLog callLog_{"ImTeamService"};
    ImObserverList<ImTeamObserver> observers_;
};

}  // namespace parlivo
