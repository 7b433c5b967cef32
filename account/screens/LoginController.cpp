/*
 * Handles the sign-in form in two stages: the API server checks the name and password, then the
 * user it returns supplies the account and token for the messaging service. Credentials are stored
 * after the first stage, while the form closes only after the second. The form reaches this class
 * through the LoginViewDelegate methods, which also keep isRememberUser_ current and open the code
 * screen for registration or recovery.
 */
#include "account/screens/LoginController.h"

#include "account/LoginRemembered.h"
#include "account/screens/SendCodeController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/AppServices.h"
#include "foundation/ModelUser.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"

namespace parlivo {

void LoginController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("登录");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    // Starts from the stored choice; afterwards rememberPasswordStateChangeTo keeps it in step
    // with the form.
    isRememberUser_ = LoginRemembered::rememberChoice();
    layoutView();

    setLeftWideBackButton();
}

void LoginController::layoutView() {
    loginMainView_ = ui::make<LoginView2>(FormMetrics::formFrameFor(*this));
    loginMainView_->setBackgroundColor(ui::Color::clearColor());
    loginMainView_->setDelegate(sharedAs<LoginController>());
    view()->addSubview(loginMainView_);
}

void LoginController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs on each appearance, not just at load, so the form is filled again when the user comes
    // back from the code screen.
    loginMainView_->showRememberUserInfo();
}

// Removes the whole navigation view rather than popping, which takes down this form and anything
// pushed on it.
void LoginController::backAction() {
    if (const auto navigation = navigationController()) {
        navigation->view()->removeFromSuperview();
    }
}

void LoginController::registerUser() {
    // Type 0 stands for registration and type 1, below, for password recovery.
    pushSendCode(0);
}

void LoginController::retrievePwd() {
    pushSendCode(1);
}

void LoginController::pushSendCode(std::uint64_t typeOfCode) {
    auto sendCode = std::make_shared<SendCodeController>();
    sendCode->setTypeOfCode(typeOfCode);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(sendCode, true);
    }
}

void LoginController::rememberPasswordStateChangeTo(bool remember) {
    isRememberUser_ = remember;
}

void LoginController::loginWithName_withPass(const std::string& name, const std::string& password) {
    // Kept alive: a sign-in the server accepted is finished (remembered, messaging signed in)
    // even when the user closed the form before the reply.
    requests().keepingScreen().send(
        NetworkServiceUser::requestUserLoginWithName_withPassword_success_failure, name, password,
        whenReceived([this, name, password](const std::shared_ptr<ModelUser>& user) {
            // A reply without a user ends here: nothing is stored and the messaging service isn't
            // contacted.
            if (!user) {
                return;
            }
            // The name and password are those sent with the request, but the remember flag is read
            // when the reply arrives, so a switch made in between still counts.
            LoginRemembered::storeSignIn(name, password, isRememberUser_);
            signInToMessaging(user);
        })
            .orTip("服务器未知错误，登录失败")
            .inAlert());
}

void LoginController::signInToMessaging(const std::shared_ptr<ModelUser>& user) {
    // Copied out of the user and captured by value, so the reply handler doesn't depend on the
    // user object.
    const LoginData loginData{user->imId(), user->imPassword()};
    // Kept alive for the same reason as the sign-in it finishes.
    requests().keepingScreen().call(&ImLoginService::login, ImClient::instance()->loginService(),
                                    loginData.account, loginData.token,
                                    whenDone([this, loginData] {
                                        // The login data is set before the service manager starts,
                                        // and the form closes last. If the messaging login fails,
                                        // none of this runs: a toast appears and the form stays
                                        // open, although the credentials are already stored.
                                        KOVALoginManager::sharedManager()->setCurrentLoginData(loginData);
                                        KOVAServiceManager::sharedManager()->start();
                                        AppServices::tabbarClearHistory();
                                        backAction();
                                    }).toastOnError("登录失败"));
}

}  // namespace parlivo
