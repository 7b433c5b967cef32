/*
 * Fills the shared in-process messaging service with accounts, friends, teams and profiles, and
 * signs clients in to it. Declaring and signing in derive the token from the account name by the
 * same function, so tests never pass one around. An account has to be declared before it can sign
 * in with that token.
 */
#include "tests/support/messaging/MessagingAccounts.h"

#include <memory>
#include <optional>

#include "platform/im/ImClient.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeam.h"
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
    // Teams come after all accounts, so their owners and members are already registered when a
    // team is put.
    for (const auto& team : teams) {
        service.putTeam(team);
    }
}

void postSystemNotifications(const std::string& receiver, const ImSystemNotification& notification,
                             int count) {
    for (int number = 1; number <= count; ++number) {
        // A fresh copy for each round keeps the numbering from piling up: "hi" gives "hi 1", then
        // "hi 2", not "hi 1 2".
        auto each = notification;
        each.postscript = notification.postscript + " " + std::to_string(number);
        ImLocalService::shared()->postSystemNotification(receiver, each);
    }
}

bool signInMessaging(ImClient& device, const std::string& account) {
    // Shared with the completion, which may come after a wait that ran out.
    const auto accepted = std::make_shared<bool>(false);
    // The result arrives through the completion, so it can be read only after the wait below. If
    // the completion has not run by then, the flag is still false and the sign-in counts as
    // refused.
    device.loginService()->login(account, messagingTokenOf(account),
                                 [accepted](const std::optional<ImError>& error) { *accepted = !error; });
    waitForIdle();
    return *accepted;
}

// The list is built once and shared by reference, so declaring the contacts and checking them in a
// test use the same accounts, names and order.
const std::vector<std::pair<std::string, std::string>>& ImContactsFixture::friends() {
    static const std::vector<std::pair<std::string, std::string>> named = {
        {"bob", "Bob"},  {"zhangsan", "张三"}, {"lily", "lily"}, {"n007", "007"},
        {"at", "@home"}, {"smile", "😀"},       {"blank", " "},
    };
    return named;
}

void declareMessagingContacts() {
    auto& service = *ImLocalService::shared();
    std::vector<std::pair<std::string, std::string>> aliceFriends;
    // Carol and dave are team members without being alice's friends, so they are listed here;
    // bob's account comes from the friends list.
    std::vector<ImAccountSpec> accounts{{"carol"}, {"dave"}};
    for (const auto& [account, nickName] : ImContactsFixture::friends()) {
        // The empty alias leaves the profile's nickname as the name under test.
        aliceFriends.emplace_back(account, "");
        accounts.push_back({account});
    }
    // Alice goes last, so that every friend is registered before her friendships are added.
    accounts.push_back({"alice", aliceFriends});
    ImTeamEntry classTeam{ImContactsFixture::kClassTeamId,
                          ImContactsFixture::kClassTeamName,
                          ImTeamTypeAdvanced,
                          "alice",
                          {"alice", "bob", "carol", "dave"}};
    classTeam.managers = {"bob"};
    const ImTeamEntry groupTeam{ImContactsFixture::kGroupTeamId,
                                ImContactsFixture::kGroupTeamName,
                                ImTeamTypeNormal,
                                "alice",
                                {"alice", "bob", "carol"}};
    declareMessaging(accounts, {classTeam, groupTeam});
    // Profiles are set once `declareMessaging` has registered the accounts they belong to.
    for (const auto& [account, nickName] : ImContactsFixture::friends()) {
        service.setUserProfile(account, {{"nickName", nickName}});
    }
}

bool signInMessagingAccount(const std::string& account) {
    // Declares the account with no friends or teams; a test adds those it needs afterwards.
    declareMessaging({{account}});
    return signInMessaging(*ImClient::instance(), account);
}

}  // namespace parlivo::testing
