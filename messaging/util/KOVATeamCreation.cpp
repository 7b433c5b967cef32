/*
 * Carries the two steps of making a team: choosing friends, then creating the team and opening its
 * chat. The steps are not chained here; the caller's `finished` receives the picked ids and may
 * pass them on to createTeam.
 */
#include "messaging/util/KOVATeamCreation.h"

#include <memory>

#include "foundation/MessagingCallHandling.h"
#include "foundation/ScreenRequests.h"
#include "messaging/routes/MessagingRoutes.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/NavigationController.h"

namespace parlivo::KOVATeamCreation {

void presentMemberSelector(const ScreenRequests& requests, MemberSelection finished) {
    auto config = std::make_shared<ChatKitFriendPickConfig>();
    config->filterIds = {ImClient::instance()->loginService()->currentAccount()};
    config->multiSelect = true;
    auto picker = ChatKitContactPicker::make(config);
    // The handler is set before the picker is shown, so no choice can be made without it.
    picker->setFinishHandler(requests.callback(std::move(finished)));
    picker->show();
}

void createTeam(const ScreenRequests& requests, ui::ViewController& screen, const ImCreateTeamOption& option,
                const std::vector<std::string>& picked, const std::string& account) {
    // The given account goes first and the picked ids follow in their order; duplicates are not
    // removed.
    std::vector<std::string> members{account};
    members.insert(members.end(), picked.begin(), picked.end());
    requests.call(&ImTeamService::createTeam, ImClient::instance()->teamService(), option, members,
                  whenDone([&screen](const std::string& teamId) {
                      messagingRoutes().openChat(screen, ImSession::make(teamId, ImSessionType::Team));
                  })
                      .withHud()
                      .toastOnError("创建失败"));
}

}  // namespace parlivo::KOVATeamCreation
