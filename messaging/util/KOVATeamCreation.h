#pragma once

#include <functional>
#include <string>
#include <vector>

namespace parlivo {

class ScreenRequests;
struct ImCreateTeamOption;

namespace ui {
class ViewController;
}

// Creating a team from a messaging screen: its "+" menus on the home and the contacts page.
namespace KOVATeamCreation {

using MemberSelection = std::function<void(const std::vector<std::string>& ids)>;

// The kit's friend picker, several friends at once, the signed-in user left out. The picker tells
// its choice after it has closed, through the screen's requests: not once the screen is gone.
void presentMemberSelector(const ScreenRequests& requests, MemberSelection finished);

// Creates the team of `account` followed by the picked users under the activity HUD, then pushes
// the new team's chat on `screen`'s stack, or toasts "创建失败".
void createTeam(const ScreenRequests& requests, ui::ViewController& screen, const ImCreateTeamOption& option,
                const std::vector<std::string>& picked, const std::string& account);

}  // namespace KOVATeamCreation

}  // namespace parlivo
