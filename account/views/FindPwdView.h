/*
 * Declares a password recovery form and the interface through which it reports a confirmed entry.
 * The owner sets the account and the delegate, the form builds itself when first drawn, and
 * confirming calls the delegate with the texts.
 */
#pragma once

#include <memory>
#include <string>

#include "account/views/CodeFormView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// Implemented by whoever acts on the entry. The texts arrive unchecked and may be empty or differ.
class FindPwdViewDelegate {
  public:
    virtual ~FindPwdViewDelegate() = default;
    virtual void findPwdWithCode_password_withAgainPwd(const std::string& code, const std::string& password,
                                                       const std::string& againPassword) = 0;
};

// The recovery form: the code with its code button, the new password twice and "完成".
class FindPwdView : public CodeFormView {
  public:
    explicit FindPwdView(const ui::Rect& frame = {});
    std::string kindName() const override { return "FindPwdView"; }

    std::shared_ptr<FindPwdViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FindPwdViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& userOfFindPwd() const { return userOfFindPwd_; }
    void setUserOfFindPwd(std::string user) { userOfFindPwd_ = std::move(user); }

    // Hands the three normalised texts to the delegate.
    void confirmFindPwdAction();

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

  private:
    // Weak, so the form does not keep its delegate alive; delegate() gives null once it is gone.
    std::weak_ptr<FindPwdViewDelegate> delegate_;
    // Set this before the first draw, which copies it into the form's top.
    std::string userOfFindPwd_;
    std::shared_ptr<ui::TextField> txt_certailPwd_;
    std::shared_ptr<ui::Button> btn_confirm_;
};

}  // namespace parlivo
