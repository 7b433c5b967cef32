#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace parlivo {

class ModelUser;

// The application's one configuration object: it holds the login user and names the cache
// folders of the downloaded packages ("books", "grammar", "dict" under the caches folder).
//
// The login user is read both as a class operation (`ConfigGlobal::loginUser()`) and on the
// shared instance (`ConfigGlobal::sharedCofigGlobal()->loginUser()`). C++ cannot have a static
// and a member function of the same name and arguments, so `loginUser()` is static and serves
// both call forms: it answers the shared instance's user, and there is no other instance.
// `setLoginUser()` replaces the user on the instance it is called on.
class ConfigGlobal {
  public:
    // Created on first use; its login user starts as a new, empty user (userId 0).
    static std::shared_ptr<ConfigGlobal> sharedCofigGlobal();

    // The login user; none after a sign-out (readers of its id then take 0).
    static std::shared_ptr<ModelUser> loginUser();
    // The login user's userId; 0 when nobody is signed in.
    static std::int32_t loginUserId();
    void setLoginUser(std::shared_ptr<ModelUser> loginUser);
    // Drops the login user (sets it to none).
    static void clearLoginInfo();

    // The package cache folders, computed on every call.
    static std::string cachePathBooks();
    static std::string cachePathGrammar();
    static std::string cachePathDict();

    // YES when the installed package's folder ("jh" of the grammar, "word" of the dictionary)
    // can be listed, even when it is empty.
    static bool grammarDownloaded();
    static bool dictDownloaded();

    // The display name of a book category code ("1l", "3l", "jh"; case-sensitive), the
    // empty text for any other code.
    static std::string bookCategoryNameWithStr(const std::string& code);

  private:
    ConfigGlobal();

    // The user is set on the main thread, but requests may read it from other queues.
    mutable std::mutex mutex_;
    std::shared_ptr<ModelUser> loginUser_;
};

}  // namespace parlivo
