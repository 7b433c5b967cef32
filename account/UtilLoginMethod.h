#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace parlivo {

class ModelBookStoreUser;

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

    // When signed in: copies the signed-out shelf's rows of books on the device (by their id's
    // folder, or by their code's folder, where this generation unpacks) to the login user's
    // shelf. Synchronous, so the bookshelf can load its rows right after.
    static void userLoginedSuccessToCombine();
    // Adds each book of the rows that the login user's shelf lacks (by book id), at page 0 and
    // the current time; the rows themselves are left as they are.
    static void combineShelfWithSharedBook(const std::vector<std::shared_ptr<ModelBookStoreUser>>& rows);
};

}  // namespace parlivo
