#pragma once

namespace parlivo {

// The sign-in state as every screen asks for it.
class UtilLoginMethod {
  public:
    // YES when the configuration holds a login user whose userId is not 0.
    static bool userIsLogined();
    // Drops the login user, forgets "lastLoginUser" and removes the user's secrets from the
    // keychain; the stored user rows stay.
    static void clearLoginInfo();
};

}  // namespace parlivo
