#pragma once

#include <optional>
#include <string>

#include "platform/core/MainLoop.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"

namespace parlivo::testing {

// Signs the device's messaging client in as a new account of the local service, so that a
// screen test can keep friends for it (friends belong to a signed-in account). NO when the
// service refused it.
inline bool signInMessagingAccount(const std::string& account) {
    const std::string token = account + "-token";
    ImLocalService::shared()->registerAccount(account, token);
    bool accepted = false;
    ImClient::instance()->loginService()->login(
        account, token, [&](const std::optional<ImError>& error) { accepted = !error; });
    while (MainLoop::main().runPending() > 0) {
    }
    return accepted;
}

}  // namespace parlivo::testing
