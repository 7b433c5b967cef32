#pragma once

#include "account/views/LoginFormView.h"

namespace parlivo {

// The earlier login form, which no screen creates: no remember button, and the remembered
// password always shown.
class LoginView : public LoginFormView {
  public:
    using LoginFormView::LoginFormView;
    std::string kindName() const override { return "LoginView"; }

    const std::shared_ptr<ui::TextField>& txtName() const { return nameField_; }
    const std::shared_ptr<ui::TextField>& txtPass() const { return passwordField_; }
    const std::shared_ptr<ui::Button>& btnLogin() const { return loginButton_; }

  protected:
    bool hasRememberButton() const override { return false; }
};

}  // namespace parlivo
