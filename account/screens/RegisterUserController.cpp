/*
 * Collects the code, password and role for an already known login name and registers it with the
 * server. The form view reports its taps through the delegate methods: the role choice ends in
 * registerRole_, and committing checks the fields before requestRegister sends them. registerUser_
 * has to be set before the view loads, since viewDidLoad hands it to the form once, while the
 * check and the request read the member again.
 */
#include "account/screens/RegisterUserController.h"

#include "account/screens/RegisterServiceController.h"
#include "account/views/CodeFormCheck.h"
#include "api/NetworkServiceUser.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"

namespace parlivo {

namespace {

// These numbers are sent as the role and also pick the role words through userRoleMeaning.
constexpr std::int32_t kTeacher = 3;
constexpr std::int32_t kStudent = 4;

}  // namespace

void RegisterUserController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("注册");
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    registerRole_ = kStudent;
    registerView_ = ui::make<RegisterUserView>(FormMetrics::formFrameFor(*this));
    registerView_->setUserOfRegister(registerUser_);
    registerView_->setDelegate(sharedAs<RegisterUserController>());
    registerView_->resetRegisterRole(ConfigParamsMean::userRoleMeaning(registerRole_));
    view()->addSubview(registerView_);
}

void RegisterUserController::lookServiceTerm() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::make_shared<RegisterServiceController>(), true);
    }
}

// The sheet is built on the first tap and shown again afterwards, its titles being fixed.
void RegisterUserController::selectRegisterRole() {
    if (!roleActionsheet_) {
        roleActionsheet_ = ui::ActionSheet::create(
            "选择用户类型", sharedAs<RegisterUserController>(), std::string("取消"), std::nullopt,
            {ConfigParamsMean::userRoleMeaning(kTeacher), ConfigParamsMean::userRoleMeaning(kStudent)});
        roleActionsheet_->setActionSheetStyle(ui::ActionSheet::Style::BlackTranslucent);
    }
    roleActionsheet_->showInView(view());
}

void RegisterUserController::actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) {
    if (buttonIndex == actionSheet.cancelButtonIndex()) {
        return;
    }
    registerView_->resetRegisterRole(actionSheet.buttonTitleAtIndex(buttonIndex));
    // Relies on the title order given in selectRegisterRole: index 0 is the teacher (3), the other
    // choice the student (4).
    registerRole_ = buttonIndex == 0 ? kTeacher : kStudent;
}

void RegisterUserController::registerCommit() {
    // Only the first broken rule is shown, and nothing is sent while there is one.
    if (const auto broken =
            CodeFormCheck::firstBrokenRule({.code = registerView_->registerCode(),
                                            .password = registerView_->registerLoginPassword(),
                                            .againPassword = std::nullopt,
                                            .account = registerUser_},
                                           {.noPassword = "请输入登录密码",
                                            .badPassword = "登录密码格式有误",
                                            .noAccount = "未获取到登录用户"})) {
        showFailedTips(*broken);
        return;
    }
    requestRegister();
}

// An e-mail address gives checkType 2 and an empty mobile field, a mobile number checkType 1 and
// an empty e-mail field. The arguments follow the order in the request function's name, so 1, 4
// and true land on gender, phase and checkCode.
void RegisterUserController::requestRegister() {
    const bool email = NSStringValid::validateEmail(registerUser_);
    const bool mobile = NSStringValid::validateMobile(registerUser_);
    const std::int32_t checkType = email ? 2 : (mobile ? 1 : 0);
    // Kept alive: the account exists once the server has accepted, and the window says so
    // even when the user has left.
    requests().keepingScreen().send(
        NetworkServiceUser::
            requestUserRegisterWithLoginName_email_mobilePhone_password_role_gender_phase_checkCode_checkType_code_success_failure,
        registerUser_, email ? registerUser_ : "", mobile ? registerUser_ : "",
        registerView_->registerLoginPassword(), registerRole_, 1, 4, true, checkType,
        registerView_->registerCode(),
        whenAccepted([this] {
            HudTessal::showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime("注册成功", true, 2);
            // The request outlives the screen, so there may be no navigation controller left to
            // pop.
            if (const auto navigation = navigationController()) {
                navigation->popToRootViewControllerAnimated(true);
            }
        }).orTip(localizedString("服务器未知错误，注册失败")));
}

}  // namespace parlivo
