/*
 * Chains two requests: the first has the server check the code, and only its success sends the
 * second, which sets the new password. The view reports the form through the delegate method,
 * which checks the input locally and stores the password in passwordOfReset_ until the second
 * request needs it. The user name comes from the opener through setUserOfFindPwd and is used by
 * the view, the local check and both requests.
 */
#include "account/screens/FindPwdController.h"

#include "account/VerificationCodeType.h"
#include "account/views/CodeFormCheck.h"
#include "api/NetworkServiceUser.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"

namespace parlivo {

void FindPwdController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("找回密码");
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    findView_ = ui::make<FindPwdView>(FormMetrics::formFrameFor(*this));
    // The name is copied to the view only here, so the opener must set it before this screen's
    // view loads.
    findView_->setUserOfFindPwd(userOfFindPwd_);
    findView_->setDelegate(sharedAs<FindPwdController>());
    view()->addSubview(findView_);
}

void FindPwdController::findPwdWithCode_password_withAgainPwd(const std::string& code,
                                                              const std::string& password,
                                                              const std::string& againPassword) {
    // The check yields the message of a broken rule or nothing; the user name is part of it, so a
    // screen opened without one stops here before any request.
    if (const auto broken = CodeFormCheck::firstBrokenRule(
            {.code = code, .password = password, .againPassword = againPassword, .account = userOfFindPwd_},
            {.noPassword = "请输入密码", .badPassword = "密码格式有误", .noAccount = "未获取到用户信息"})) {
        showFailedTips(*broken);
        return;
    }
    // Stored before the code is checked, because the reply handler takes no password and
    // sendRequestWithResetPassword reads this member.
    passwordOfReset_ = password;
    checkCodeIsCorrect(code);
}

// Kept alive: once the code is right the new password is sent, and its success shows on the
// window, even when the user has left meanwhile.
void FindPwdController::checkCodeIsCorrect(const std::string& code) {
    requests().keepingScreen().send(
        NetworkServiceUser::requestCheckCodeWithUser_withCodeType_withCode_success_failure, userOfFindPwd_,
        VerificationCodeTypeResetPassword, code, whenAccepted([this] {
                                                     sendRequestWithResetPassword();
                                                 }).orTip(localizedString("服务器未知错误，获取验证码失败")));
}

// Expects that the code has been accepted and that passwordOfReset_ is filled; on failure the
// screen stays where it is, so the user can submit again.
void FindPwdController::sendRequestWithResetPassword() {
    requests().keepingScreen().send(
        NetworkServiceUser::requestResetPasswordWithUser_withPassword_success_failure, userOfFindPwd_,
        passwordOfReset_, whenAccepted([this] {
                              showSuccessTipsToWindow("找回密码成功");
                              if (const auto navigation = navigationController()) {
                                  navigation->popToRootViewControllerAnimated(true);
                              }
                          }).orTip(localizedString("服务器未知错误，获取验证码失败")));
}

}  // namespace parlivo
