#pragma once

#include <string>

namespace parlivo {

// Told the outcome of a registration: the new account and the password as typed, both empty
// when it failed.
class KOVARegisterViewControllerDelegate {
  public:
    virtual ~KOVARegisterViewControllerDelegate() = default;
    virtual void registDidComplete_password(const std::string& account, const std::string& password) {
        (void)account;
        (void)password;
    }
};

}  // namespace parlivo
