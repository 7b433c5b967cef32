#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/views/RegisterUserView.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/ActionSheet.h"

namespace parlivo {

// The last step of registering: the code, a password and a role for the number the code was
// sent to; on success the road closes back to the login screen.
class RegisterUserController : public BaseViewController,
                               public RegisterUserViewDelegate,
                               public ui::ActionSheetDelegate {
  public:
    void viewDidLoad() override;

    const std::string& registerUser() const { return registerUser_; }
    void setRegisterUser(std::string user) { registerUser_ = std::move(user); }

    void lookServiceTerm() override;
    void registerCommit() override;
    void selectRegisterRole() override;
    void requestRegister();
    void actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    std::string registerUser_;
    std::int32_t registerRole_ = 4;
    std::shared_ptr<RegisterUserView> registerView_;
    std::shared_ptr<ui::ActionSheet> roleActionsheet_;
};

}  // namespace parlivo
