/*
 * Holds the messaging login in memory and mirrors each change to two places: the archive file gets
 * the login without its token, the keychain gets the token under the account's name. Reading at
 * construction joins the two again. The mutex guards the copy in memory and also keeps two saves
 * from interleaving.
 */
#include "messaging/managers/KOVALoginManager.h"

#include <spdlog/spdlog.h>

#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/core/FileIo.h"
#include "platform/core/Keychain.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {
constexpr const char* kLoginDataFileName = "zyn_sdk_login_data";
// The file holds the messaging token.
constexpr mode_t kOwnerOnly = 0600;
// The keychain item that holds the messaging token, one per stored login.
constexpr const char* kTokenService = "zyn_sdk_login_token";

// With an empty account the query names the service alone and so covers the items of whichever
// accounts are stored; storeToken relies on this to clear them.
Value tokenQuery(const std::string& account) {
    Value query{{keychain::kClass, keychain::kClassGenericPassword}, {keychain::kService, kTokenService}};
    if (!account.empty()) {
        query[keychain::kAccount] = account;
    }
    return query;
}

std::string storedToken(const std::string& account) {
    Data data;
    // An empty account must not reach the query, which would then match a token stored for some
    // other account.
    if (account.empty() ||
        Keychain::shared().copyMatching(tokenQuery(account), data) != KeychainStatus::Success) {
        return {};
    }
    return std::string(data.begin(), data.end());
}

// The token goes to the keychain, never into the archive; none clears it.
void storeToken(const std::optional<LoginData>& loginData) {
    // Deleting comes first and goes by service, so a token of the previous account does not
    // outlive a change of login, and the add below meets no existing item.
    Keychain::shared().deleteItem(tokenQuery({}));
    if (loginData && !loginData->account.empty() && !loginData->token.empty()) {
        auto attributes = tokenQuery(loginData->account);
        // Readable once the device has been unlocked after a restart, even if it is locked again
        // later.
        attributes[keychain::kAccessible] = keychain::kAccessibleAfterFirstUnlock;
        Keychain::shared().add(attributes, Data(loginData->token.begin(), loginData->token.end()));
    }
}
}  // namespace

std::shared_ptr<KOVALoginManager> KOVALoginManager::sharedManager() {
    return SingleInstance<KOVALoginManager>::get(
        [] { return std::shared_ptr<KOVALoginManager>(new KOVALoginManager()); });
}

// The file name is appended as it is, so the folder path has to end with a separator. Reading
// needs no lock here, since no other thread has the object yet.
KOVALoginManager::KOVALoginManager()
    : filepath_(KOVAFileLocationHelper::getAppDocumentPath() + kLoginDataFileName) {
    readData();
}

std::optional<LoginData> KOVALoginManager::currentLoginData() const {
    std::lock_guard lock(mutex_);
    return currentLoginData_;
}

void KOVALoginManager::setCurrentLoginData(std::optional<LoginData> loginData) {
    // Held through saveData(), which takes no lock itself: std::mutex is not recursive, so locking
    // there again would hang.
    std::lock_guard lock(mutex_);
    currentLoginData_ = std::move(loginData);
    saveData();
}

void KOVALoginManager::readData() {
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(filepath_);
    } catch (const std::exception& error) {
        spdlog::error("messaging login data unreadable: {}", error.what());
    }
    if (!contents || contents->empty()) {
        return;
    }
    const auto archive = KeyedArchiver::unarchiveObjectWithData(Data(contents->begin(), contents->end()));
    if (archive) {
        currentLoginData_ = LoginData::decode(*archive);
    }
    if (!currentLoginData_) {
        return;
    }
    if (currentLoginData_->token.empty()) {
        currentLoginData_->token = storedToken(currentLoginData_->account);
    } else {
        saveData();  // an archive of an earlier version held the token: move it to the keychain
    }
}

void KOVALoginManager::saveData() const {
    storeToken(currentLoginData_);
    // Stays empty when there is no login, and readData() takes an empty file as no login data.
    std::string contents;
    if (currentLoginData_) {
        // A copy is stripped, so the login in memory keeps its token for the rest of the run.
        auto archived = *currentLoginData_;
        archived.token.clear();
        const auto archive = KeyedArchiver::archivedDataWithRootObject(archived.encode());
        contents.assign(archive.begin(), archive.end());
    }
    try {
        fileio::writeFileAtomically(filepath_, contents, kOwnerOnly);
    } catch (const std::exception& error) {
        // The data stays in memory for this run.
        spdlog::error("messaging login data not written: {}", error.what());
    }
}

}  // namespace parlivo
