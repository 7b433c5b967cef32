/*
 * Holds the messaging login in memory and mirrors it to one file in the application's document
 * folder. The constructor loads the file, and each change rewrites it, so the login outlives the
 * process. File errors are logged and do not reach the caller.
 */
#include "messaging/KOVALoginManager.h"

#include <spdlog/spdlog.h>

#include "messaging/KOVAFileLocationHelper.h"
#include "platform/core/FileIo.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {
constexpr const char* kLoginDataFileName = "zyn_sdk_login_data";
// The file holds the messaging token.
constexpr mode_t kOwnerOnly = 0600;
}  // namespace

std::shared_ptr<KOVALoginManager> KOVALoginManager::sharedManager() {
    return SingleInstance<KOVALoginManager>::get(
        [] { return std::shared_ptr<KOVALoginManager>(new KOVALoginManager()); });
}

KOVALoginManager::KOVALoginManager()
    : filepath_(KOVAFileLocationHelper::getAppDocumentPath() + kLoginDataFileName) {
    // Runs without the mutex, since no other thread can have the object before its constructor
    // returns.
    readData();
}

std::optional<LoginData> KOVALoginManager::currentLoginData() const {
    std::lock_guard lock(mutex_);
    return currentLoginData_;
}

// The file is written under the same lock as the change, so two concurrent calls cannot leave
// memory with one login and the file with the other. Passing nullopt clears both.
void KOVALoginManager::setCurrentLoginData(std::optional<LoginData> loginData) {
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
    // An empty file means no login, which is what saveData() writes when there is none.
    if (!contents || contents->empty()) {
        return;
    }
    const auto archive = KeyedArchiver::unarchiveObjectWithData(Data(contents->begin(), contents->end()));
    if (archive) {
        currentLoginData_ = LoginData::decode(*archive);
    }
}

// Expects the caller to hold mutex_, and does not lock it itself.
void KOVALoginManager::saveData() const {
    std::string contents;
    if (currentLoginData_) {
        const auto archive = KeyedArchiver::archivedDataWithRootObject(currentLoginData_->encode());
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
