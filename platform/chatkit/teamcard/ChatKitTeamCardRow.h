#pragma once

#include <string>

namespace parlivo {

// What a team card's row is drawn as.
enum ChatKitTeamCardRowType : int {
    ChatKitTeamCardRowTypeCommon = 0,      // title left, subtitle right
    ChatKitTeamCardRowTypeTeamMember = 1,  // the member strip
    ChatKitTeamCardRowTypeRedButton = 2,
    ChatKitTeamCardRowTypeBlueButton = 3,
    ChatKitTeamCardRowTypeSwitch = 4,
};

// One row of a team card: `action` names the card's operation run when the row is selected;
// a row whose action is disabled shows but does nothing.
struct ChatKitTeamCardRow {
    std::string title{};
    std::string subTitle{};
    double rowHeight = 50;
    std::string action{};
    bool actionDisabled = false;
    bool switchOn = false;
    int type = ChatKitTeamCardRowTypeCommon;
};

}  // namespace parlivo
