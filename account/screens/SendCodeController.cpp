/*
 * Runs the send-a-code step that registration and password recovery share; `typeOfCode_` picks the
 * title, the kind of code asked for and the next screen. The form view calls `sendCodeWithUser` as
 * its delegate, the number is kept in `userInfo_` and sent, and an accepted reply leads to
 * `gotoNextStep`, which hands the number on. Set the type before the view loads: the title is
 * chosen once there, while the request and the next screen read the type later.
 */
#include "account/screens/SendCodeController.h"

#include "account/VerificationCodeType.h"
#include "account/screens/FindPwdController.h"
#include "account/screens/RegisterUserController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"

namespace parlivo {

void SendCodeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(typeOfCode_ == 0 ? "注册" : "找回密码");
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    codeView_ = ui::make<SendCodeView>(FormMetrics::formFrameFor(*this));
    codeView_->setDelegate(sharedAs<SendCodeController>());
    view()->addSubview(codeView_);
}

std::int32_t SendCodeController::codeTypeOfRequest() const {
    return typeOfCode_ == 0 ? VerificationCodeTypeRegister : VerificationCodeTypeResetPassword;
}

// The button goes off before anything else, so a second tap can't ask for another code while the
// first request runs. A blank number sends nothing and turns it on again at once.
void SendCodeController::sendCodeWithUser(const std::string& user) {
    codeView_->btnGetCode()->setEnabled(false);
    if (text::isBlank(user)) {
        showFailedTips("请输入手机号");
        codeView_->btnGetCode()->setEnabled(true);
        return;
    }
    // Stored before sending, because `gotoNextStep` reads the number from this field when the
    // reply arrives.
    userInfo_ = user;
    sendCodeRequestWithUser_withType(user, codeTypeOfRequest());
}

// Kept alive: the code was sent whether or not the user stayed, and the window says so.
void SendCodeController::sendCodeRequestWithUser_withType(const std::string& user, std::int32_t type) {
    // Captures a plain `this`, so it relies on the request keeping the screen alive until the
    // reply.
    const auto enableButton = [this] { codeView_->btnGetCode()->setEnabled(true); };
    requests().keepingScreen().send(NetworkServiceUser::requestUserCodeWithUser_withCodeType_success_failure,
                                    user, type,
                                    whenAccepted([this, enableButton] {
                                        showSuccessTipsToWindow("发送验证码成功");
                                        gotoNextStep();
                                        enableButton();
                                    })
                                        .onFailure(enableButton)
                                        // The button waits for the next edit of the number.
                                        .untouchedWhenWithheld()
                                        .orTip(localizedString("服务器未知错误，获取验证码失败")));
}

// The request outlives the user's stay here, so the reply may come when the screen has left its
// navigation stack; then no next step opens.
void SendCodeController::gotoNextStep() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (typeOfCode_ == 0) {
        auto next = std::make_shared<RegisterUserController>();
        next->setRegisterUser(userInfo_);
        navigation->pushViewController_animated(next, true);
    } else {
        auto next = std::make_shared<FindPwdController>();
        next->setUserOfFindPwd(userInfo_);
        navigation->pushViewController_animated(next, true);
    }
}

}  // namespace parlivo
