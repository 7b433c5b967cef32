#include "account/screens/LoginController.h"

#include <variant>

#include "account/LoginRemembered.h"
#include "account/screens/SendCodeController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/AppServices.h"
#include "foundation/ModelUser.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/KOVALoginManager.h"
#include "messaging/KOVAServiceManager.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

void alertTitled(const std::string& title) {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        title, "", std::string("确定"), {}, {}, {});
}

}  // namespace

void LoginController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("登录");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    isRememberUser_ = LoginRemembered::rememberChoice();
    layoutView();

    auto back = ui::Button::buttonWithType(ui::Button::Type::Custom);
    back->setFrame({0, 0, 70, 30});
    back->setImage_forState(ui::Image::imageNamed("nav_back"), ui::ControlStateNormal);
    back->setContentEdgeInsets({0, -95, 0, 0});
    back->setAccessibilityIdentifier("back");
    back->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { backAction(); });
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void LoginController::layoutView() {
    loginMainView_ = ui::make<LoginView2>(FormMetrics::formFrameFor(*this));
    loginMainView_->setBackgroundColor(ui::Color::clearColor());
    loginMainView_->setDelegate(sharedAs<LoginController>());
    view()->addSubview(loginMainView_);
}

void LoginController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loginMainView_->showRememberUserInfo();
}

void LoginController::backAction() {
    if (const auto navigation = navigationController()) {
        navigation->view()->removeFromSuperview();
    }
}

void LoginController::registerUser() {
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

// The screen stays alive until the sign-in's last callback has run, even when it was closed.
void LoginController::loginWithName_withPass(const std::string& name, const std::string& password) {
    const auto self = sharedAs<LoginController>();
    NetworkServiceUser::requestUserLoginWithName_withPassword_success_failure(
        name, password,
        [self, name, password](const ModelOrMessage<std::shared_ptr<ModelUser>>& reply) {
            if (const auto* message = std::get_if<std::string>(&reply)) {
                alertTitled(*message);
                return;
            }
            const auto& user = std::get<std::shared_ptr<ModelUser>>(reply);
            if (!user) {
                return;
            }
            LoginRemembered::storeSignIn(name, password, self->isRememberUser_);
            self->signInToMessaging(user);
        },
        [self](const HttpError&) { alertTitled("服务器未知错误，登录失败"); });
}

void LoginController::signInToMessaging(const std::shared_ptr<ModelUser>& user) {
    const auto self = sharedAs<LoginController>();
    const LoginData loginData{user->imId(), user->imPassword()};
    ImClient::instance()->loginService()->login(
        loginData.account, loginData.token, [self, loginData](const std::optional<ImError>& error) {
            if (error) {
                Toast::showAt(self->view(), "登录失败", 2.0, "center");
                return;
            }
            KOVALoginManager::sharedManager()->setCurrentLoginData(loginData);
            KOVAServiceManager::sharedManager()->start();
            AppServices::tabbarClearHistory();
            self->backAction();
        });
}

}  // namespace parlivo
