/*
 * Lays out the common upper part of a code form from top to bottom, each part placed from the
 * frame of the one before, and reads its fields back as normalised text. A derived form calls
 * addTop once and then continues below the password field. Reading works before that too and gives
 * empty strings.
 */
#include "account/views/CodeFormView.h"

#include "account/views/CodeFormParts.h"
#include "foundation/text/NormalisedText.h"

namespace parlivo {

void CodeFormView::touchesBegan_withEvent(const ui::Touch& touch) {
    BaseView::touchesBegan_withEvent(touch);
    // Ends editing for whichever field inside the form has the focus.
    endEditing(true);
}

std::string CodeFormView::typedCode() const {
    return typedText(txt_Code_);
}

std::string CodeFormView::typedPassword() const {
    return typedText(txt_loginPwd_);
}

std::string CodeFormView::typedText(const std::shared_ptr<ui::TextField>& field) {
    return field ? NormalisedText::normalised(field->text()) : std::string();
}

void CodeFormView::addTop(const FormMetrics& metrics, double margin, const Top& top) {
    const double width = metrics.screenWidth() - 2 * margin;
    const double fieldHeight = metrics.y(40, 60);
    const auto delegateSelf = sharedAs<CodeFormView>();

    lal_user_ =
        CodeFormParts::heading({margin, top.headingY, width, metrics.y(50, 60)}, metrics, top.account);
    addSubview(lal_user_);

    // The width leaves room for the code button. On a screen 375 wide with margin 16 and button
    // width 90, the field gets 375 - 48 - 90 = 237 and ends at 253; after a gap of 16 the button
    // spans 269 to 359, level with the right margin. That holds only while the margin equals the
    // gap in countingCodeButton.
    txt_Code_ = CodeFormParts::field({margin, lal_user_->frame().maxY() + metrics.y(20, 50),
                                      metrics.screenWidth() - 3 * margin - metrics.x(90, 150), fieldHeight},
                                     metrics, "输入验证码", top.codeCornerRadius);
    txt_Code_->setDelegate(delegateSelf);
    addSubview(txt_Code_);
    getCodeView_ = CodeFormParts::countingCodeButton(txt_Code_->frame(), metrics, top.account, top.codeType);
    addSubview(getCodeView_);

    auto passwordCaption = CodeFormParts::caption(
        {margin + metrics.x(4, 8), txt_Code_->frame().maxY() + metrics.y(10, 20), width, metrics.y(30, 40)},
        metrics, top.passwordCaption);
    addSubview(passwordCaption);
    txt_loginPwd_ = CodeFormParts::field({margin, passwordCaption->frame().maxY(), width, fieldHeight},
                                         metrics, top.passwordPlaceholder, 2.5);
    txt_loginPwd_->setSecureTextEntry(true);
    txt_loginPwd_->setDelegate(delegateSelf);
    addSubview(txt_loginPwd_);
}

}  // namespace parlivo
