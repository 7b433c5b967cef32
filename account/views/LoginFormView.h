#pragma once

#include <memory>

#include "account/views/LoginFormMetrics.h"
#include "account/views/LoginViewDelegate.h"
#include "foundation/BaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// The login form of LoginView2 and of the older LoginView: a picture box holding the name and
// password rows, the login button and the links "忘记密码？" and "新用户注册". It builds its
// parts when it is drawn, from the stored credentials, and reports to its delegate.
class LoginFormView : public BaseView, public ui::TextFieldDelegate {
  public:
    explicit LoginFormView(const ui::Rect& frame = {});

    std::shared_ptr<LoginViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoginViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Puts the stored credentials into the fields (and the remember button) when they are
    // built.
    void showRememberUserInfo();
    // Validation, then the delegate's sign-in with both texts as they stand.
    void loginAction();
    void findPwdAction();
    void registerAction();

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

  protected:
    // The newer form has the remember button and shows the password only when remembered.
    virtual bool hasRememberButton() const = 0;

    std::shared_ptr<ui::TextField> nameField_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> rememberButton_;  // none in the older form

  private:
    void rememberUserPassword();
    std::string passwordToShow() const;
    std::shared_ptr<ui::View> inputRow(const ui::Rect& frame, const LoginFormMetrics& metrics,
                                       const char* iconName, const std::shared_ptr<ui::TextField>& field);
    std::shared_ptr<ui::TextField> makeField(const LoginFormMetrics& metrics, const char* placeholder,
                                             const std::string& text);
    void addLinks(ui::View& formArea, double top, const LoginFormMetrics& metrics);

    std::weak_ptr<LoginViewDelegate> delegate_;
    std::shared_ptr<ui::View> pictureBox_;
    std::shared_ptr<ui::View> formArea_;
};

}  // namespace parlivo
