#pragma once

#include <string>

namespace parlivo {

// What the login forms report to their screen.
class LoginViewDelegate {
  public:
    virtual ~LoginViewDelegate() = default;
    virtual void loginWithName_withPass(const std::string& name, const std::string& password) = 0;
    virtual void retrievePwd() = 0;
    virtual void registerUser() = 0;
    virtual void rememberPasswordStateChangeTo(bool remember) = 0;
};

}  // namespace parlivo
