#pragma once

#include <memory>
#include <vector>

#include "messaging/spelling/KOVAGroupedDataCollection.h"

namespace parlivo {

struct ImTeam;

// Teams grouped by the initial of their names, titles and teams in the device language's order.
class KOVAGroupedTeamInfo : public KOVAGroupedDataCollection {
  public:
    explicit KOVAGroupedTeamInfo(const std::vector<ImTeam>& teams);
    static std::shared_ptr<KOVAGroupedTeamInfo> initWithTeams(const std::vector<ImTeam>& teams) {
        return std::make_shared<KOVAGroupedTeamInfo>(teams);
    }
};

}  // namespace parlivo
