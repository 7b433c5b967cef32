/*
 * Answers whether a user is signed in, clears that state on sign-out, and merges the signed-out
 * shelf into the user's own. The merge first picks the signed-out rows whose book is on the
 * device, then adds those the user's shelf lacks.
 */
#include "account/UtilLoginMethod.h"

#include <atomic>
#include <set>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

namespace {

std::atomic<std::uint64_t> signOuts{0};

// A signed-out shelf row counts when its book is on the device.
bool isOnDevice(const ModelBookStoreUser& row) {
    if (Util_RecordOfKindsDownload::bookStateInLocal(row.bookCode()) == BookPackageStatePresent) {
        return true;
    }
    // The folder of the code did not match, so the folder of the book id is tried, for ids with a
    // shared-book record.
    for (const auto& device : ModelBookStoreShare::selectByProperty_propertyValue("bookId", row.bookId())) {
        if (device->bookId() == row.bookId() &&
            UtilBooksOnLocal::stateOfBookInLocal(row.bookId()) == BookPackageStatePresent) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool UtilLoginMethod::userIsLogined() {
    const auto user = ConfigGlobal::loginUser();
    return user && user->userId() != 0;
}

void UtilLoginMethod::clearLoginInfo() {
    // The user id has to be read before the configuration is cleared, or the secrets could no
    // longer be found.
    if (const auto user = ConfigGlobal::loginUser(); user && user->userId() != 0) {
        ModelUser::forgetSecretsOfUserId(user->userId());
    }
    ConfigGlobal::clearLoginInfo();
    UserDefaults::standardUserDefaults().removeObjectForKey("lastLoginUser");
    // Counted even when no user was held, so each call moves the number on.
    ++signOuts;
}

std::uint64_t UtilLoginMethod::signOutCount() {
    return signOuts;
}

void UtilLoginMethod::userLoginedSuccessToCombine() {
    if (!userIsLogined()) {
        return;
    }
    std::vector<std::shared_ptr<ModelBookStoreUser>> present;
    // Rows with userId 0 form the signed-out shelf.
    for (const auto& row : ModelBookStoreUser::selectByProperty_propertyValue("userId", 0)) {
        if (isOnDevice(*row)) {
            present.push_back(row);
        }
    }
    combineShelfWithSharedBook(present);
}

void UtilLoginMethod::combineShelfWithSharedBook(
    const std::vector<std::shared_ptr<ModelBookStoreUser>>& rows) {
    std::set<std::string> onShelf;
    for (const auto& own :
         ModelBookStoreUser::selectByProperty_propertyValue("userId", ConfigGlobal::loginUserId())) {
        onShelf.insert(own->bookId());
    }
    for (const auto& row : rows) {
        // The insert fails for a book already on the shelf or added earlier in this loop: with B
        // on the shelf, rows A, A, B add A once.
        if (onShelf.insert(row->bookId()).second) {
            UtilBooksOnLocal::insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(
                row->bookId(), row->bookCode(), 0, Clock::currentTime());
        }
    }
}

}  // namespace parlivo
