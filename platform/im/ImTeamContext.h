#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImTeamNotices.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

// What every team call of one device stands on: the signed-in account, the answer on the main
// loop's next turn, the checks of who may do what, and the teams as the client shows them.
// Shared by the operation families of ImTeamService; a call keeps it alive until it has answered.
class ImTeamContext : public std::enable_shared_from_this<ImTeamContext> {
  public:
    using Reply = std::function<std::optional<ImError>(const std::string& account)>;

    ImTeamContext(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);

    std::string currentAccount() const;
    // Runs `reply` on the next turn for the signed-in account unless the call fails first, then
    // hands the error to `complete` (when there is one).
    void call(const std::string& operation, Reply reply,
              std::function<void(const std::optional<ImError>&)> complete);

    // Checks that the team exists and, when asked, that `account` is its member or owner.
    std::optional<ImError> checkTeam(const std::string& teamId, const std::string& account,
                                     std::optional<ImTeamEntry>& team, bool member, bool owner) const;
    // Checks the team and that `account` may rename it or change its regular members.
    std::optional<ImError> checkManager(const std::string& teamId, const std::string& account,
                                        std::optional<ImTeamEntry>& team) const;

    // Checks the team and that `account` may change its own data (name, introduction, avatar):
    // the owner and managers of a class group, every member while its update-info mode allows
    // it, and every member of a discussion group.
    std::optional<ImError> checkInfoEditor(const std::string& teamId, const std::string& account,
                                           std::optional<ImTeamEntry>& team) const;

    static ImTeam teamOf(const ImTeamEntry& entry);
    // The team as `account` sees it: with its own alert setting.
    static ImTeam teamOf(const ImTeamEntry& entry, ImServiceStore& store, const std::string& account);
    ImTeamMember memberOf(const ImTeamEntry& team, const std::string& account) const;

    ImServiceStore& store() const;
    const ImTeamNotices& notices() const { return notices_; }
    // A change that leaves the members as they were (a name, the managers): the team is stored,
    // its members' devices hear of the update and the team notice of `account`'s change goes to
    // its conversation.
    void storeUpdate(const ImTeamEntry& team, const std::string& account, int operationType,
                     const std::vector<std::string>& targets) const;
    const CallLog& callLog() const { return callLog_; }

    static ImError teamError(int code);
    static bool contains(const std::vector<std::string>& accounts, const std::string& account);
    // The accounts of `users` not in `members`, each once, in the order given.
    static std::vector<std::string> newcomers(const std::vector<std::string>& users,
                                              const std::vector<std::string>& members);

  private:
    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    const ImTeamNotices notices_;
    CallLog callLog_{"ImTeamService"};
};

}  // namespace parlivo
