/*
 * Puts toasts and the activity HUD on display for messaging calls. A toast's place is resolved
 * twice, once to the view it stands on and once to a position word, and both go to the toast
 * widget. The HUD is shown by constructing a CallHud and taken away by its end(), with a flag
 * keeping later calls on that object from touching the shared display.
 */
#include "foundation/MessagingCallHandling.h"

#include "platform/core/TextOccurrences.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

const char* positionOf(ToastPlace place) {
    switch (place) {
        case ToastPlace::Bottom:
        case ToastPlace::BottomOfKeyWindow:
            return "bottom";
        case ToastPlace::Top:
            return "top";
        case ToastPlace::Centre:
        case ToastPlace::CentreOfStack:
        case ToastPlace::CentreOfWindow:
        case ToastPlace::CentreOfKeyWindow:
            break;
    }
    return "center";
}

std::shared_ptr<ui::View> keyWindowView() {
    return ui::Application::sharedApplication().keyWindow();
}

// The view a toast at `place` stands on.
std::shared_ptr<ui::View> viewAt(ui::ViewController& screen, ToastPlace place) {
    // Without a navigation stack or a window, those places fall back to the screen's own view; the
    // key window places do not consult the screen.
    switch (place) {
        case ToastPlace::CentreOfStack:
            if (const auto stack = screen.navigationController()) {
                return stack->view();
            }
            break;
        case ToastPlace::CentreOfWindow:
            if (const auto window = screen.view()->window()) {
                return window;
            }
            break;
        case ToastPlace::CentreOfKeyWindow:
        case ToastPlace::BottomOfKeyWindow:
            return keyWindowView();
        case ToastPlace::Centre:
        case ToastPlace::Bottom:
        case ToastPlace::Top:
            break;
    }
    return screen.view();
}

}  // namespace

namespace callhandling {

std::string withCode(const std::string& text, long long code) {
    return text::replacingOccurrences(text, "%zd", std::to_string(code));
}

}  // namespace callhandling

CallHud::CallHud(std::optional<std::string> status) : status_(std::move(status)) {
    if (status_) {
        ActivityHud::showWithStatus(*status_);
    } else {
        ActivityHud::show();
    }
}

void CallHud::showProgress(float fraction) const {
    // A progress report can arrive after the end; showing it would bring back a HUD that this
    // object no longer dismisses.
    if (!up_) {
        return;
    }
    if (status_) {
        ActivityHud::showProgress_status(fraction, *status_);
    } else {
        ActivityHud::showProgress(fraction);
    }
}

void CallHud::end() {
    // The HUD is app-wide, and both the completion and the end of the screen's life may come here,
    // so a second dismissal could take away one that another call has since shown.
    if (up_) {
        up_ = false;
        ActivityHud::dismiss();
    }
}

std::shared_ptr<CallHud> CallOutcome::started() const {
    // Constructing the CallHud is what shows it; a null pointer means that no HUD was asked for.
    return hud_ ? std::make_shared<CallHud>(hudStatus_) : nullptr;
}

void CallOutcome::succeeded(ui::ViewController& screen) const {
    if (successToast_) {
        showScreenToast(screen, *successToast_, successPlace_, successSeconds_);
    }
}

void showScreenToast(ui::ViewController& screen, const std::string& text, ToastPlace place, double seconds) {
    Toast::showAt(viewAt(screen, place), text, seconds, positionOf(place));
}

std::function<void(const std::string&)> screenToastPlacedNow(ui::ViewController& screen, ToastPlace place,
                                                             double seconds) {
    // The view is chosen now but held weakly, so the toast can appear after the screen has left,
    // without keeping the view alive.
    return [over = std::weak_ptr(viewAt(screen, place)), place, seconds](const std::string& text) {
        if (const auto view = over.lock()) {
            Toast::showAt(view, text, seconds, positionOf(place));
        }
    };
}

void showKeyWindowToast(const std::string& text, ToastPlace place, double seconds) {
    Toast::showAt(keyWindowView(), text, seconds, positionOf(place));
}

}  // namespace parlivo
