#pragma once

#include <cstdint>

namespace parlivo {

// The sign-in state as every screen asks for it.
class UtilLoginMethod {
  public:
    // YES when the configuration holds a login user whose userId is not 0.
    static bool userIsLogined();
    // Drops the login user, forgets "lastLoginUser" and removes the user's secrets from the
    // keychain; the stored user rows stay.
    static void clearLoginInfo();
    // The number of sign-outs so far (every sign-out clears the login info): a sign-in whose
    // reply arrives after this has moved on was overtaken by a sign-out.
    static std::uint64_t signOutCount();
};

}  // namespace parlivo
