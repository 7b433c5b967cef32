#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImTeam.h"

namespace parlivo {

// The service's rules of who may do what in a team, and its teams as a member sees them, over
// the service's store.
class ImTeamRules {
  public:
    explicit ImTeamRules(ImServiceStore& store);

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
    ImTeam teamOf(const ImTeamEntry& entry, const std::string& account) const;
    ImTeamMember memberOf(const ImTeamEntry& team, const std::string& account) const;

    ImServiceStore& store() const { return store_; }

    static ImError teamError(int code);
    static bool contains(const std::vector<std::string>& accounts, const std::string& account);
    // The accounts of `users` not in `members`, each once, in the order given.
    static std::vector<std::string> newcomers(const std::vector<std::string>& users,
                                              const std::vector<std::string>& members);

  private:
    ImServiceStore& store_;
};

}  // namespace parlivo
