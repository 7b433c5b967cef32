/*
 * Runs the registration screen: it checks the lengths of the three fields, sends the registration
 * and passes the result to the delegate. Typing in a field leads to onChanged, which sets the done
 * button's state; a touch on that button or the Return key leads to onRegister. On success the
 * delegate gets the account and password and the screen is popped; on failure it gets two empty
 * strings and the screen stays. Keyboard notices move the fields, and on tall screens the button
 * under them as well.
 */
#include "messaging/settings/login/KOVARegisterViewController.h"

#include <vector>

#include "foundation/text/NSStringKOVA.h"
#include "messaging/rooms/directory/KOVADemoService.h"
#include "messaging/settings/login/KOVALoginScreenParts.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kRegisterToastSeconds = 2;
// How far above the keyboard the fields (or the button under them) stay.
constexpr double kRegisterKeyboardGap = 5;
// From this screen height on the button under the fields rises above the keyboard too.
constexpr double kRegisterTallScreen = 568;

// The allowed length of one field, both ends included, and the toast shown when the text falls
// outside it.
struct KOVARegisterLimit {
    std::size_t minimum;
    std::size_t maximum;
    const char* message;
};

constexpr KOVARegisterLimit kRegisterAccountLimit{1, 20, "账号长度有误"};
constexpr KOVARegisterLimit kRegisterPasswordLimit{6, 20, "密码长度有误"};
constexpr KOVARegisterLimit kRegisterNicknameLimit{1, 10, "昵称长度有误"};

bool registerWithin(const std::string& typed, const KOVARegisterLimit& limit) {
    // Counts UTF-16 units, not bytes: a common Chinese character counts as one, a character
    // outside the basic plane, such as most emoji, as two. For the password 5 units fail, while 6
    // and 20 pass.
    const auto length = text::utf16Length(typed);
    return length >= limit.minimum && length <= limit.maximum;
}

}  // namespace

KOVARegisterViewController::~KOVARegisterViewController() {
    // Ends the keyboard notice asked for in viewDidLoad.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVARegisterViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    views_ = KOVARegisterView::buildIn(*view());
    // One list serves both the styling and the change handlers, so a field added here gets both.
    const std::vector fields{views_.accountTextfield, views_.nicknameTextfield, views_.passwordTextfield};
    kovalogin::resetTextFields(fields, std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    for (const auto& field : fields) {
        field->addTarget(weak_from_this(), ui::EditingChanged, [this](ui::Control&) { onChanged(); });
    }
    views_.existedButton->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { exist(); });
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), ui::kKeyboardWillChangeFrameNotification, nullptr,
        [this](const Notification& notice) { keyboardWillChangeFrame(notice); });
}

void KOVARegisterViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    doneButton_ = kovalogin::installDoneButton(*this, weak_from_this(), [this] { onRegister(); });
    // The button is new at each appearance and starts disabled; onChanged enables it once all
    // three fields have text.
    doneButton_->setEnabled(false);
    if (const auto navigation = navigationController()) {
        // The bar belongs to the navigation controller, so these settings remain after this screen
        // is popped. As in UIKit, a custom back picture needs its transition mask set along with
        // it.
        const auto& bar = navigation->navigationBar();
        const auto back = ui::Image::imageNamed("nav_back@2x.png");
        bar->setBackIndicatorImage(back);
        bar->setBackIndicatorTransitionMaskImage(back);
        bar->setTintColor(ui::Color::whiteColor());
    }
    views_.containView->setBackgroundColor(ui::Color::clearColor());
}

void KOVARegisterViewController::onChanged() {
    // Uses doneButton_ without a null check, so this must not run before the first viewWillAppear.
    doneButton_->setEnabled(!views_.accountTextfield->text().empty() &&
                            !views_.nicknameTextfield->text().empty() &&
                            !views_.passwordTextfield->text().empty());
}

bool KOVARegisterViewController::check() {
    const std::pair<const std::string&, const KOVARegisterLimit&> checks[] = {
        {views_.accountTextfield->text(), kRegisterAccountLimit},
        {views_.passwordTextfield->text(), kRegisterPasswordLimit},
        {views_.nicknameTextfield->text(), kRegisterNicknameLimit},
    };
    // Stops at the first field that fails, so at most one toast appears. The order is account,
    // password, nickname, which differs from the order on the screen.
    for (const auto& [typed, limit] : checks) {
        if (!registerWithin(typed, limit)) {
            toast(limit.message);
            return false;
        }
    }
    return true;
}

void KOVARegisterViewController::onRegister() {
    KOVARegisterData data;
    data.account = views_.accountTextfield->text();
    data.nickname = views_.nicknameTextfield->text();
    // The token goes into the registration body only, never to a log.
    data.token = NSStringKOVA::tokenByPassword(views_.passwordTextfield->text());
    // Return in a field gets here even while the done button is disabled, so empty fields are
    // caught by the minimum lengths here. Until this point nothing has been sent or shown.
    if (!check()) {
        return;
    }
    // Copied before data is moved into the request. The password is read from its field again
    // because data holds only the token made from it, while the delegate is given the text as
    // typed.
    const auto account = data.account;
    const auto password = views_.passwordTextfield->text();
    // The success toast stands over the stack, which the screen leaves at once.
    requests().call(&KOVADemoService::registerUser_completion, KOVADemoService::sharedService(),
                    std::move(data),
                    whenDone<KOVADemoError>([this, account, password] {
                        // Fetched before the delegate is told, so the pop below does not depend on
                        // what the delegate does. Telling it before the pop lets the login screen
                        // fill its fields before it comes back into view.
                        const auto navigation = navigationController();
                        if (const auto told = delegate()) {
                            told->registDidComplete_password(account, password);
                        }
                        if (navigation) {
                            navigation->popViewControllerAnimated(true);
                        }
                    })
                        .withHud()
                        .onError([this](const KOVADemoError&) {
                            // Empty strings mark the failure; the login screen ignores a report
                            // with an empty account. Nothing is popped, so the typed text stays
                            // here for another try.
                            if (const auto told = delegate()) {
                                told->registDidComplete_password("", "");
                            }
                        })
                        .toastOnSuccess("注册成功", ToastPlace::CentreOfStack, kRegisterToastSeconds)
                        .toastOnError(
                            [](const KOVADemoError&, const std::optional<std::string>& errorMsg) {
                                // A missing message and an empty one are treated alike: both give
                                // the plain text without a colon.
                                const bool hasMessage = errorMsg && !errorMsg->empty();
                                return hasMessage ? "注册失败: " + *errorMsg : std::string("注册失败");
                            },
                            ToastPlace::Centre, kRegisterToastSeconds));
}

void KOVARegisterViewController::exist() {
    // Goes back without telling the delegate, so the login fields keep what they held.
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

bool KOVARegisterViewController::textField_shouldChangeCharactersInRange_replacementString(
    ui::TextField&, ui::Range, const std::string& string) {
    // Return registers from whichever field it is typed in, and false keeps the newline out of the
    // text.
    if (string == "\n") {
        onRegister();
        return false;
    }
    return true;
}

void KOVARegisterViewController::touchesBegan_withEvent(const ui::Touch&) {
    view()->endEditing(true);
}

void KOVARegisterViewController::keyboardWillChangeFrame(const Notification& notice) {
    // The block holds its own pointer to the button, since the animation may run after this screen
    // is gone.
    kovalogin::riseAboveKeyboard(
        *this, notice, *views_.passwordTextfield, views_.logo, "注册",
        [button = views_.existedButton](ui::View& container, double keyboardTop) {
            auto frame = container.frame();
            // After a rise the container passes this test for the same keyboard position, so a
            // repeated notice does not lift it again.
            if (keyboardTop >= frame.maxY() - kRegisterKeyboardGap) {
                return;
            }
            double rise = frame.maxY() - kRegisterKeyboardGap - keyboardTop;
            if (ui::Screen::mainScreen().bounds().size.height >= kRegisterTallScreen) {
                auto buttonFrame = button->frame();
                // On tall screens the button, which sits lower than the fields, decides the
                // distance. Both then move by the same amount, which keeps the gap between them;
                // on lower screens the fields move alone and the button stays.
                rise = buttonFrame.maxY() - kRegisterKeyboardGap - keyboardTop;
                buttonFrame.origin.y -= rise;
                button->setFrame(buttonFrame);
            }
            frame.origin.y -= rise;
            container.setFrame(frame);
        });
}

void KOVARegisterViewController::toast(const std::string& text) {
    // Same place and duration as the failure toast of the registration request, so length errors
    // and server errors look alike.
    requests().toast(text, ToastPlace::Centre, kRegisterToastSeconds);
}

}  // namespace parlivo
