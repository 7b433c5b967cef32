/*
 * Runs the messaging login screen: it enables the done button once both fields have text, sends
 * the login, and on success stores the login data, starts the service manager and shows the
 * messaging tab bar. viewDidLoad builds the views and asks for the keyboard and text notices;
 * viewWillAppear installs a new done button each time. A touch on that button and the Return key
 * both end in doLogin. The registration screen reports back through registDidComplete_password,
 * which fills in the fields. A long press on the done button offers the two log viewers.
 */
#include "messaging/settings/login/KOVALoginViewController.h"

#include <algorithm>

#include "foundation/MessagingCallHandling.h"
#include "foundation/text/NSStringKOVA.h"
#include "messaging/managers/KOVALogManager.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/managers/LoginData.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/settings/login/KOVALoginScreenParts.h"
#include "messaging/settings/login/KOVARegisterViewController.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace parlivo {

namespace {

// How far above the keyboard the fields stay.
constexpr double kLoginKeyboardGap = 10;

}  // namespace

// Ends both notices asked for in viewDidLoad. The raw pointer identifies the observer, since
// weak_from_this no longer leads to a live object during destruction.
KOVALoginViewController::~KOVALoginViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVALoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The pointers in views_ are null until this line, and the rest of the method uses them.
    views_ = KOVALoginView::buildIn(*view());
    kovalogin::resetTextFields({views_.usernameTextField, views_.passwordTextField},
                               std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    // The directory server registers accounts only for the service's sample app keys.
    views_.registerButton->setHidden(!ImClient::instance()->isUsingDemoAppKey());
    views_.registerButton->addTarget(weak_from_this(), ui::TouchUpInside,
                                     [this](ui::Control&) { onTouchRegister(); });
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), ui::kKeyboardWillShowNotification, nullptr,
                       [this](const Notification& notice) { keyboardWillShow(notice); });
    // No sender is named, so changes in another screen's fields may arrive too. That does no harm,
    // as updateDoneButton reads only this screen's two fields.
    center.addObserver(weak_from_this(), ui::kTextFieldTextDidChangeNotification, nullptr,
                       [this](const Notification&) { updateDoneButton(); });
}

void KOVALoginViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    navigationItem()->setTitle("");
    // Runs at every appearance, also on the way back from registration, and replaces the earlier
    // button. The long press and the enabled state belong to the button, so both are set up again
    // below.
    doneButton_ = kovalogin::installDoneButton(*this, weak_from_this(), [this] { onTouchLogin(); });
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& gesture) { prepareShowLog(gesture); });
    doneButton_->addGestureRecognizer(longPress);
    if (const auto navigation = navigationController()) {
        ui::TextAttributes title;
        title.font = ui::Font::boldSystemFontOfSize(17);
        title.foregroundColor = ui::Color::whiteColor();
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    // Light content over the blue background; it stays for the registration screen above.
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    // The new button knows nothing of text already typed, so its state is worked out from the
    // fields here.
    updateDoneButton();
}

void KOVALoginViewController::updateDoneButton() {
    // The text notice is asked for in viewDidLoad, before viewWillAppear creates the button, so
    // the pointer can still be null.
    if (doneButton_) {
        doneButton_->setEnabled(!views_.usernameTextField->text().empty() &&
                                !views_.passwordTextField->text().empty());
    }
}

void KOVALoginViewController::onTouchLogin() {
    doLogin();
}

void KOVALoginViewController::doLogin() {
    // Ends editing even if a field would refuse, so the keyboard is down while the request runs.
    view()->endEditing(true);
    // Only the account is trimmed; the password goes to tokenByPassword exactly as typed, spaces
    // included.
    const auto account = text::trimmed(views_.usernameTextField->text());
    // The token goes to the service and the login store only, never to a log.
    const auto token = NSStringKOVA::tokenByPassword(views_.passwordTextField->text());
    requests().call(&ImLoginService::login, ImClient::instance()->loginService(), account, token,
                    whenDone([account, token] {
                        // The captured copies are stored, so the saved pair is the one the service
                        // accepted, even if the fields have changed since the request was sent.
                        KOVALoginManager::sharedManager()->setCurrentLoginData(LoginData{account, token});
                        KOVAServiceManager::sharedManager()->start();
                        // Replacing the root lets this screen go: nothing may follow.
                        messagingRoutes().showMessagingTabBar();
                    })
                        .withHud()
                        .toastOnError("登录失败 code: %zd"));
}

void KOVALoginViewController::onTouchRegister() {
    auto screen = std::make_shared<KOVARegisterViewController>();
    // The delegate interface is a separate base of this class, so the pointer from
    // shared_from_this needs a dynamic cast to reach it. It is set before the push so that the new
    // screen has it from the start.
    screen->setDelegate(std::dynamic_pointer_cast<KOVARegisterViewControllerDelegate>(shared_from_this()));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(screen, true);
    }
}

void KOVALoginViewController::registDidComplete_password(const std::string& account,
                                                         const std::string& password) {
    // The registration screen reports a failure as two empty strings. What was typed here then
    // stays as it is.
    if (account.empty()) {
        return;
    }
    views_.usernameTextField->setText(account);
    views_.passwordTextField->setText(password);
    // Called directly so that the button's state does not depend on setText sending a text notice.
    updateDoneButton();
}

void KOVALoginViewController::textFieldDidBeginEditing(ui::TextField&) {
    updateDoneButton();
}

bool KOVALoginViewController::textField_shouldChangeCharactersInRange_replacementString(
    ui::TextField&, ui::Range, const std::string& string) {
    // Return arrives as a replacement by a newline. It starts the login, and false keeps the
    // newline out of the field.
    if (string == "\n") {
        doLogin();
        return false;
    }
    return true;
}

void KOVALoginViewController::touchesBegan_withEvent(const ui::Touch&) {
    view()->endEditing(true);
}

void KOVALoginViewController::keyboardWillShow(const Notification& notice) {
    kovalogin::riseAboveKeyboard(*this, notice, *views_.passwordTextField, views_.logo, "登录",
                                 [](ui::View& container, double keyboardTop) {
                                     auto frame = container.frame();
                                     // Moves the container only when it would end less than 10
                                     // above the keyboard. With a top of 376, a height of 152 and
                                     // the keyboard at 315, 315 < 538 holds and the new top is 315
                                     // - 10 - 152 = 153. A repeated notice finds 315 < 315 false
                                     // and leaves it there.
                                     if (keyboardTop < frame.maxY() + kLoginKeyboardGap) {
                                         frame.origin.y = keyboardTop - kLoginKeyboardGap - frame.size.height;
                                         container.setFrame(frame);
                                     }
                                 });
}

void KOVALoginViewController::prepareShowLog(ui::GestureRecognizer& gesture) {
    // A long press reports further states to the same target while the finger moves and lifts;
    // reacting to the first alone opens the sheet once.
    if (gesture.state() != ui::GestureRecognizer::State::Began) {
        return;
    }
    const auto sheet = ui::ActionSheet::create("", {}, "取消", std::nullopt, {"查看SDK日志", "查看Demo日志"});
    UIActionSheetKOVABlock::showInView_completionHandler(sheet, view(),
                                                         requests().callback([this](int index) {
                                                             // The index follows the order of the titles in the
                                                             // sheet: 0 is the SDK log, 1 the demo log. Any other
                                                             // value, such as one for cancel, does nothing.
                                                             if (index == 0) {
                                                                 showSDKLog();
                                                             } else if (index == 1) {
                                                                 showDemoLog();
                                                             }
                                                         }));
}

void KOVALoginViewController::showSDKLog() {
    presentLog(KOVALogManager::sdkLogViewController());
}

void KOVALoginViewController::showDemoLog() {
    presentLog(KOVALogManager::sharedManager()->demoLogViewController());
}

void KOVALoginViewController::presentLog(const std::shared_ptr<ui::ViewController>& viewer) {
    presentViewController_animated_completion(viewer, true, nullptr);
}

}  // namespace parlivo
