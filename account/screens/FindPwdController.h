#pragma once

#include <memory>
#include <string>

#include "account/views/FindPwdView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// The last step of recovering a password: the server checks the code, then resets the
// password; on success the road closes back to the login screen. Nothing on the device
// changes.
class FindPwdController : public BaseViewController, public FindPwdViewDelegate {
  public:
    void viewDidLoad() override;

    const std::string& userOfFindPwd() const { return userOfFindPwd_; }
    void setUserOfFindPwd(std::string user) { userOfFindPwd_ = std::move(user); }

    void findPwdWithCode_password_withAgainPwd(const std::string& code, const std::string& password,
                                               const std::string& againPassword) override;
    void checkCodeIsCorrect(const std::string& code);
    void sendRequestWithResetPassword();

  private:
    std::string userOfFindPwd_;
    std::string passwordOfReset_;
    std::shared_ptr<FindPwdView> findView_;
};

}  // namespace parlivo
