/*
 * Holds the signed-in user behind one lock and answers questions about the downloaded packages
 * from the file system. Static readers reach the user through the shared instance and get their
 * own shared pointer, so the lock is held for the copy alone. The download checks keep no flag:
 * they build the folder path anew and try to list it.
 */
#include "foundation/ConfigGlobal.h"

#include <filesystem>

#include "foundation/ModelUser.h"
#include "platform/core/Localization.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

// The error_code form turns a missing or unreadable folder into false where the plain constructor
// would throw; an empty folder lists without error and gives true.
bool canListFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::directory_iterator listing(path, error);
    return !error;
}

}  // namespace

ConfigGlobal::ConfigGlobal() : loginUser_(std::make_shared<ModelUser>()) {}

std::shared_ptr<ConfigGlobal> ConfigGlobal::sharedCofigGlobal() {
    return SingleInstance<ConfigGlobal>::get(
        [] { return std::shared_ptr<ConfigGlobal>(new ConfigGlobal()); });
}

std::shared_ptr<ModelUser> ConfigGlobal::loginUser() {
    auto config = sharedCofigGlobal();
    std::lock_guard lock(config->mutex_);
    return config->loginUser_;
}

std::int32_t ConfigGlobal::loginUserId() {
    // One copy serves both the check and the read, so a sign-out on another thread between them
    // cannot leave a null pointer here.
    const auto user = loginUser();
    return user ? user->userId() : 0;
}

void ConfigGlobal::setLoginUser(std::shared_ptr<ModelUser> loginUser) {
    std::lock_guard lock(mutex_);
    loginUser_ = std::move(loginUser);
}

void ConfigGlobal::clearLoginInfo() {
    sharedCofigGlobal()->setLoginUser(nullptr);
}

std::string ConfigGlobal::cachePathBooks() {
    return Sandbox::current().cachesPath() + "/books";
}

std::string ConfigGlobal::cachePathGrammar() {
    return Sandbox::current().cachesPath() + "/grammar";
}

std::string ConfigGlobal::cachePathDict() {
    return Sandbox::current().cachesPath() + "/dict";
}

bool ConfigGlobal::grammarDownloaded() {
    return canListFolder(cachePathGrammar() + "/jh");
}

bool ConfigGlobal::dictDownloaded() {
    return canListFolder(cachePathDict() + "/word");
}

std::string ConfigGlobal::bookCategoryNameWithStr(const std::string& code) {
    if (code == "1l") {
        return localizedString("小学(一起)");
    }
    if (code == "3l") {
        return localizedString("小学(三起)");
    }
    if (code == "jh") {
        return localizedString("初中");
    }
    return "";
}

}  // namespace parlivo
