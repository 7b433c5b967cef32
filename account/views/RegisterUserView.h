#pragma once

#include <memory>
#include <string>

#include "account/views/CodeFormView.h"
#include "foundation/views/FormMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace parlivo {

class RegisterUserViewDelegate {
  public:
    virtual ~RegisterUserViewDelegate() = default;
    virtual void lookServiceTerm() = 0;
    virtual void registerCommit() = 0;
    virtual void selectRegisterRole() = 0;
};

// The registration form: the code with its code button, the login password, the role (chosen
// from a sheet, never typed), the confirm button and the terms line.
class RegisterUserView : public CodeFormView {
  public:
    explicit RegisterUserView(const ui::Rect& frame = {});
    std::string kindName() const override { return "RegisterUserView"; }

    std::shared_ptr<RegisterUserViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RegisterUserViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& userOfRegister() const { return userOfRegister_; }
    void setUserOfRegister(std::string user) { userOfRegister_ = std::move(user); }

    // Normalised texts of the code and password fields.
    std::string registerCode() const;
    std::string registerLoginPassword() const;
    // Shows a role name in the role field, now or when the form is built.
    void resetRegisterRole(const std::string& role);

    void confirmAction();
    void selectRoleAction();
    void serviceLookAction();

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

  private:
    void addTermsLine(const ui::Rect& frame, const FormMetrics& metrics);

    std::weak_ptr<RegisterUserViewDelegate> delegate_;
    std::string userOfRegister_;
    std::string role_;
    std::shared_ptr<ui::TextField> txt_role_;
    std::shared_ptr<ui::Button> btn_confirm_;
};

}  // namespace parlivo
