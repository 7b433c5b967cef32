#include "tests/support/messaging/MessagingAccounts.h"

#include <memory>
#include <optional>

#include "platform/im/ImClient.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {

std::string messagingTokenOf(const std::string& account) {
    return account + "-token";
}

void declareMessaging(const std::vector<ImAccountSpec>& accounts, const std::vector<ImTeamEntry>& teams) {
    auto& service = *ImLocalService::shared();
    for (const auto& each : accounts) {
        service.registerAccount(each.account, messagingTokenOf(each.account));
        for (const auto& [userId, alias] : each.friends) {
            service.addFriend(each.account, userId, alias);
        }
    }
    for (const auto& team : teams) {
        service.putTeam(team);
    }
}

void postSystemNotifications(const std::string& receiver, const ImSystemNotification& notification,
                             int count) {
    for (int number = 1; number <= count; ++number) {
        auto each = notification;
        each.postscript = notification.postscript + " " + std::to_string(number);
        ImLocalService::shared()->postSystemNotification(receiver, each);
    }
}

bool signInMessaging(ImClient& device, const std::string& account) {
    // Shared with the completion, which may come after a wait that ran out.
    const auto accepted = std::make_shared<bool>(false);
    device.loginService()->login(account, messagingTokenOf(account),
                                 [accepted](const std::optional<ImError>& error) { *accepted = !error; });
    waitForIdle();
    return *accepted;
}

bool signInMessagingAccount(const std::string& account) {
    declareMessaging({{account}});
    return signInMessaging(*ImClient::instance(), account);
}

}  // namespace parlivo::testing
