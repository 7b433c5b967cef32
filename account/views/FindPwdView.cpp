/*
 * Builds the password recovery form on its first draw, moves the focus from field to field on
 * return, and passes the typed texts to the delegate on confirm. The shared top comes from addTop;
 * the second password field and the button are stacked under it. No text is checked here.
 */
#include "account/views/FindPwdView.h"

#include "account/VerificationCodeType.h"
#include "account/views/CodeFormParts.h"

namespace parlivo {

FindPwdView::FindPwdView(const ui::Rect& frame) : CodeFormView(frame) {}

void FindPwdView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // Drawing can happen repeatedly, but the subviews are added once; txt_Code_, set by addTop,
    // marks the form as built.
    if (txt_Code_) {
        return;
    }
    const FormMetrics metrics;
    const double margin = metrics.x(16, 20);
    const double width = metrics.screenWidth() - 2 * margin;
    const double fieldHeight = metrics.y(40, 60);
    const double captionHeight = metrics.y(30, 40);
    // Must come first, since the parts below are placed from txt_loginPwd_. The account is read
    // here, so a user set after the first draw does not reach the heading or the code button.
    addTop(metrics, margin,
           {.account = userOfFindPwd_,
            .codeType = VerificationCodeTypeResetPassword,
            .headingY = metrics.y(5, 8),
            .codeCornerRadius = 2.5,
            .passwordCaption = "输入密码",
            .passwordPlaceholder = "输入新密码"});

    auto confirmCaption = CodeFormParts::caption(
        {margin, txt_loginPwd_->frame().maxY() + metrics.y(10, 20), width, captionHeight}, metrics,
        "确认密码");
    addSubview(confirmCaption);
    txt_certailPwd_ = CodeFormParts::field({margin, confirmCaption->frame().maxY(), width, fieldHeight},
                                           metrics, "确认密码", 2.5);
    txt_certailPwd_->setSecureTextEntry(true);
    // Replaces the WhileEditing mode that CodeFormParts::field sets.
    txt_certailPwd_->setClearButtonMode(ui::TextField::ViewMode::Never);
    txt_certailPwd_->setDelegate(sharedAs<FindPwdView>());
    addSubview(txt_certailPwd_);

    btn_confirm_ = CodeFormParts::confirmButton(
        {margin, txt_certailPwd_->frame().maxY() + metrics.y(20, 30), width, metrics.y(36, 50)}, metrics,
        "完成");
    btn_confirm_->addTarget(weak_from_this(), ui::TouchUpInside,
                            [this](ui::Control&) { confirmFindPwdAction(); });
    addSubview(btn_confirm_);
}

void FindPwdView::confirmFindPwdAction() {
    const auto owner = delegate();
    // The delegate is held weakly and may be gone, and the fields do not exist before the first
    // draw; either way the tap is dropped.
    if (!owner || !txt_Code_) {
        return;
    }
    owner->findPwdWithCode_password_withAgainPwd(typedCode(), typedPassword(), typedText(txt_certailPwd_));
}

// Return leads from the code to the password, then to the second password, where it ends editing.
// Fields are compared by address, so no tags are needed.
bool FindPwdView::textFieldShouldReturn(ui::TextField& textField) {
    if (&textField == txt_Code_.get()) {
        txt_loginPwd_->becomeFirstResponder();
    } else if (&textField == txt_loginPwd_.get()) {
        txt_certailPwd_->becomeFirstResponder();
    } else {
        textField.resignFirstResponder();
    }
    return true;
}

}  // namespace parlivo
