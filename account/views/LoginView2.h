/*
 * Selects the remember-password variant of LoginFormView and exposes the parts that the base class
 * builds. The pointers are null until the first draw, and a redraw replaces them, so a copy kept
 * elsewhere can go stale.
 */
#pragma once

#include "account/views/LoginFormView.h"

namespace parlivo {

// The login screen's form, with the remember-password button.
class LoginView2 : public LoginFormView {
  public:
    using LoginFormView::LoginFormView;
    std::string kindName() const override { return "LoginView2"; }

    const std::shared_ptr<ui::TextField>& txtF_Name() const { return nameField_; }
    const std::shared_ptr<ui::TextField>& txtF_Pass() const { return passwordField_; }
    const std::shared_ptr<ui::Button>& btn_Login() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& btn_rememberUser() const { return rememberButton_; }

  protected:
    bool hasRememberButton() const override { return true; }
};

}  // namespace parlivo
