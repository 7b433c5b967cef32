#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSystemNotification.h"

namespace parlivo {
class ImClient;
}

namespace parlivo::testing {

// One account of a declared messaging service: its friends with the aliases it gave them.
struct ImAccountSpec {
    std::string account;
    std::vector<std::pair<std::string, std::string>> friends{};  // friend, alias
};

// The token every declared account signs in with: "<account>-token".
std::string messagingTokenOf(const std::string& account);

// Declares accounts (with their friends and aliases) and teams on the in-process service.
void declareMessaging(const std::vector<ImAccountSpec>& accounts, const std::vector<ImTeamEntry>& teams = {});

// Posts `count` notifications like `notification` to `receiver`, oldest first, their postscripts
// numbered after the given one ("<postscript> 1" …); each reaches the receiver's signed-in
// devices as another account's call would.
void postSystemNotifications(const std::string& receiver, const ImSystemNotification& notification,
                             int count);

// Signs a declared account in on the device and waits until the sign-in has ended. NO when
// the service refused it.
bool signInMessaging(ImClient& device, const std::string& account);

// Declares the account and signs the application's own client in as it, so that a screen test
// can keep friends for it (friends belong to a signed-in account). NO when refused.
bool signInMessagingAccount(const std::string& account);

// The friends and teams of a contacts list. Alice's friends are bob and one account for each kind
// of name a list sorts: Chinese, Latin, digits, symbols, an emoji and a blank (their profiles'
// nicknames, no aliases). The class group (type 1) and the discussion group (type 0) are alice's:
// in the class group bob manages and carol and dave are members; the discussion group holds bob
// and carol.
struct ImContactsFixture {
    static constexpr const char* kClassTeamId = "300001";
    static constexpr const char* kClassTeamName = "英语一班";
    static constexpr const char* kGroupTeamId = "300002";
    static constexpr const char* kGroupTeamName = "讨论组";
    // Alice's friends, account and nickname, in the order they were made.
    static const std::vector<std::pair<std::string, std::string>>& friends();
};

// Declares the accounts, profiles, friends and teams of ImContactsFixture.
void declareMessagingContacts();

}  // namespace parlivo::testing
