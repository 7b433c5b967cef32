#include "account/UtilLoginMethod.h"

#include "account/ModelUser.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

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
}

}  // namespace parlivo
