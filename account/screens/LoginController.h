#pragma once

#include <memory>
#include <string>

#include "account/views/LoginView2.h"
#include "account/views/LoginViewDelegate.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

class ModelUser;

// The sign-in screen, laid over the window in its own navigation controller: signs in to the
// API server, then to the messaging service, remembers the credentials, resets the tabs and
// closes. From it the user reaches registration and password recovery.
class LoginController : public BaseViewController, public LoginViewDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<LoginView2>& loginMainView() const { return loginMainView_; }
    bool isRememberUser() const { return isRememberUser_; }

    void layoutView();
    // Closes the screen: its own navigation's view leaves the window.
    void backAction() override;

    void loginWithName_withPass(const std::string& name, const std::string& password) override;
    void retrievePwd() override;
    void registerUser() override;
    void rememberPasswordStateChangeTo(bool remember) override;

  private:
    void signInToMessaging(const std::shared_ptr<ModelUser>& user);
    void pushSendCode(std::uint64_t typeOfCode);

    std::shared_ptr<LoginView2> loginMainView_;
    bool isRememberUser_ = false;
};

}  // namespace parlivo
