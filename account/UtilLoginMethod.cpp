#include "account/UtilLoginMethod.h"

#include <atomic>

#include "account/ModelUser.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

namespace {

std::atomic<std::uint64_t> signOuts{0};

}  // namespace

bool UtilLoginMethod::userIsLogined() {
    const auto user = ConfigGlobal::loginUser();
    return user && user->userId() != 0;
}

void UtilLoginMethod::clearLoginInfo() {
    if (const auto user = ConfigGlobal::loginUser(); user && user->userId() != 0) {
        ModelUser::forgetSecretsOfUserId(user->userId());
    }
    ConfigGlobal::clearLoginInfo();
    UserDefaults::standardUserDefaults().removeObjectForKey("lastLoginUser");
    ++signOuts;
}

std::uint64_t UtilLoginMethod::signOutCount() {
    return signOuts;
}

}  // namespace parlivo
