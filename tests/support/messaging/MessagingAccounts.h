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

}  // namespace parlivo::testing
