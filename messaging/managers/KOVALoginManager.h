#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "messaging/managers/LoginData.h"

namespace parlivo {

// Keeps the messaging sign-in between launches: the account in the file "zyn_sdk_login_data"
// of the messaging document folder (mode 0600), its token in the keychain. A file written by an
// earlier version that holds the token is still read, and rewritten without it.
class KOVALoginManager {
  public:
    // Created on first use; reads the file (absent, empty or unreadable: no login data).
    static std::shared_ptr<KOVALoginManager> sharedManager();

    std::optional<LoginData> currentLoginData() const;
    // Replaces the login data and rewrites the file at once; none empties the file (the
    // sign-out and the kick-out clear it this way). A failed write is logged and the data
    // stays in memory for the run.
    void setCurrentLoginData(std::optional<LoginData> loginData);

    const std::string& filepath() const { return filepath_; }

  private:
    KOVALoginManager();
    void readData();
    void saveData() const;

    const std::string filepath_;
    mutable std::mutex mutex_;
    std::optional<LoginData> currentLoginData_;
};

}  // namespace parlivo
