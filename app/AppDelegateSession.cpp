// The application delegate's side of signing in and out: the tab gate, the messaging
// sign-out, the failed automatic messaging sign-in, the messaging data set aside and the kick-out.

#include <utility>

#include <spdlog/spdlog.h>

#include "account/UtilLoginMethod.h"
#include "account/screens/LoginController.h"
#include "app/AppDelegate.h"
#include "app/TabBarMainController.h"
#include "classes/ClassController.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/MessagingCallHandling.h"
#include "messaging/home/MessageController.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/util/KOVAClientUtil.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImStoreDatabase.h"
#include "platform/ui/AlertView.h"

namespace parlivo {

namespace {

// Tells the user that the messaging data was damaged, has been set aside and was built anew.
constexpr const char* kMessagingDataSetAsideTip = "消息数据已损坏，已另存并重新建立";

std::string kickMessage(int reason, int clientType) {
    // Only the two reasons that involve another client use clientType. If no name is known for
    // that client, the text falls back to a general warning, so the message never has a gap where
    // the name belongs.
    if (reason == kImKickReasonByOtherClientLogin || reason == kImKickReasonByOtherClient) {
        const std::string clientName = KOVAClientUtil::clientName(clientType);
        return clientName.empty()
                   ? "你的帐号被踢出下线，请注意帐号信息安全"
                   : text::format("你的帐号被%s端踢出下线，请注意帐号信息安全", clientName.c_str());
    }
    return reason == kImKickReasonByServer ? "你被服务器踢下线" : "你被踢下线";
}

// The class and messaging tabs need an account.
bool isGatedTab(ui::ViewController& screen) {
    const auto* navigation = dynamic_cast<BaseNavigationController*>(&screen);
    if (!navigation || navigation->viewControllers().empty()) {
        return false;
    }
    // The tab is judged by the root of its stack, not by the screen on top, so the gate gives the
    // same answer however many screens have been pushed onto it.
    const auto& first = navigation->viewControllers().front();
    return std::dynamic_pointer_cast<ClassController>(first) ||
           std::dynamic_pointer_cast<MessageController>(first);
}

}  // namespace

void AppDelegate::clearMessagingLogin() {
    // Empty login data is also what signInToMessagingAgain takes as the sign that the user signed
    // out while a retry was waiting.
    KOVALoginManager::sharedManager()->setCurrentLoginData(std::nullopt);
    KOVAServiceManager::sharedManager()->destory();
}

bool AppDelegate::tabBarController_shouldSelectViewController(ui::TabBarController&,
                                                              ui::ViewController& viewController) {
    // Returning false leaves the current tab selected beneath the login screen, so the gated tab
    // has to be tapped again after signing in.
    if (isGatedTab(viewController) && !UtilLoginMethod::userIsLogined()) {
        showNewLoginScreen();
        return false;
    }
    return true;
}

void AppDelegate::logout(const Notification&) {
    doLogout();
}

void AppDelegate::doLogout() {
    clearMessagingLogin();
    setupLoginViewController();
}

void AppDelegate::onAutoLoginFailed(const ImError& error) {
    spdlog::info("onAutoLoginFailed {}", error.code);
    if (ImStoreDatabase::anyKeptInMemory()) {
        // The service answered without what it keeps in its file: the refusal says nothing of the
        // stored login, which the next start tries again. A launch on a full disk said so already.
        if (!launchedOnAFullDisk_) {
            spdlog::warn("messaging is not signed in for this run: its data could not be opened");
        }
        return;
    }
    // The exchange runs only when the data was set aside. The first refusal finds false, turns it
    // to true and earns the one retry; a second refusal finds true and falls through to the
    // sign-out, so a refused retry cannot loop.
    if (messagingDataSetAside_ && !std::exchange(messagingSignInRetried_, true)) {
        if (signingInAtLaunch_) {
            // While the launch's sign-in is unanswered, only this flag is set; trying now could be
            // refused again, because the server may not have registered the account with the
            // messaging service yet.
            messagingSignInAfterLaunch_ = true;
        } else {
            signInToMessagingAgain();
        }
        return;
    }
    signOutAfterRefusedMessagingSignIn();
}

void AppDelegate::signOutAfterRefusedMessagingSignIn() {
    // The result of the messaging sign-out is ignored on purpose of the notice: it is posted on an
    // error too, so a failed messaging call cannot keep the application signed in.
    ImClient::instance()->loginService()->logout([](const std::optional<ImError>&) {
        NotificationCenter::defaultCenter().post("KOVANotificationLogout");
    });
}

void AppDelegate::messagingDataSetAside() {
    if (std::exchange(messagingDataSetAside_, true)) {
        return;
    }
    showKeyWindowToast(kMessagingDataSetAsideTip, ToastPlace::CentreOfKeyWindow, kScreenToastSeconds);
}

void AppDelegate::signInToMessagingAgain() {
    // The stored login and the user's state are both read now, since either may have changed while
    // the retry waited. No stored login ends it quietly, and a login without a signed-in user
    // leads to the sign-out.
    const auto loginData = KOVALoginManager::sharedManager()->currentLoginData();
    if (!loginData) {
        return;  // signed out meanwhile
    }
    if (UtilLoginMethod::userIsLogined()) {
        ImClient::instance()->loginService()->autoLogin(loginData->account, loginData->token);
    } else {
        signOutAfterRefusedMessagingSignIn();
    }
}

void AppDelegate::onKick(int code, int clientType) {
    const std::string message = kickMessage(code, clientType);
    // The callback holds the delegate weakly and carries its own copy of the message, so the alert
    // is shown even if the delegate is gone by the time messaging answers.
    std::weak_ptr<AppDelegate> weakSelf = shared_from_this();
    ImClient::instance()->loginService()->logout([weakSelf, message](const std::optional<ImError>&) {
        if (const auto self = weakSelf.lock()) {
            self->imLoginOutByKick();
        }
        ui::AlertView::create("下线通知", message, {}, std::string("确定"))->show();
    });
}

void AppDelegate::imLoginOutByKick() {
    // The messaging login and the account data are cleared before the notice is posted, so its
    // observers already find the user signed out.
    clearMessagingLogin();
    UtilLoginMethod::clearLoginInfo();
    NotificationCenter::defaultCenter().post("userHasLoginOutAction", shared_from_this());
    if (!naviLogin_) {
        naviLogin_ = ui::NavigationController::withRootViewController<BaseNavigationController>(
            std::make_shared<LoginController>());
    }
    mainTabBarCtr_ = TabBarMainController::sharedMainTabBar();
    for (const auto& tab : mainTabBarCtr_->viewControllers()) {
        const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tab);
        // A visible screen other than the top one means something is presented over this tab. It
        // is dismissed so that it does not remain when the user returns to the tabs.
        if (navigation && navigation->topViewController() != navigation->visibleViewController()) {
            dismissOtherNavi(navigation);
        }
    }
    mainTabBarCtr_->tabbarClearHistory();
    // The login view is added last, after the tabs have been cleaned up, which places it above
    // everything already in the window.
    if (window_) {
        window_->addSubview(naviLogin_->view());
    }
}

void AppDelegate::dismissOtherNavi(const std::shared_ptr<ui::NavigationController>& navigationController) {
    if (!navigationController) {
        return;
    }
    // Works from the inside out: the visible screen's own navigation controller is handled first,
    // and only then is that screen dismissed. The recursion ends when there is no navigation
    // controller, or when top and visible are the same screen. Nothing is animated, so the steps
    // do not wait for one another.
    const auto visible = navigationController->visibleViewController();
    if (navigationController->topViewController() != visible && visible) {
        dismissOtherNavi(visible->navigationController());
        visible->dismissViewControllerAnimated_completion(false);
    } else if (const auto top = navigationController->topViewController()) {
        top->dismissViewControllerAnimated_completion(false);
    }
}

}  // namespace parlivo
