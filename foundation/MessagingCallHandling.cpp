#include "foundation/MessagingCallHandling.h"

#include "platform/core/TextOccurrences.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

const char* positionOf(ToastPlace place) {
    switch (place) {
        case ToastPlace::Bottom:
            return "bottom";
        case ToastPlace::Top:
            return "top";
        case ToastPlace::Centre:
        case ToastPlace::CentreOfStack:
        case ToastPlace::CentreOfWindow:
            break;
    }
    return "center";
}

}  // namespace

namespace callhandling {

std::string withCode(const std::string& text, long long code) {
    return text::replacingOccurrences(text, "%zd", std::to_string(code));
}

}  // namespace callhandling

CallHud::CallHud(const std::optional<std::string>& status) {
    if (status) {
        ActivityHud::showWithStatus(*status);
    } else {
        ActivityHud::show();
    }
}

void CallHud::end() {
    if (up_) {
        up_ = false;
        ActivityHud::dismiss();
    }
}

std::shared_ptr<CallHud> CallOutcome::started() const {
    return hud_ ? std::make_shared<CallHud>(hudStatus_) : nullptr;
}

void CallOutcome::succeeded(ui::ViewController& screen) const {
    if (successToast_) {
        showScreenToast(screen, *successToast_, successPlace_, successSeconds_);
    }
}

void showScreenToast(ui::ViewController& screen, const std::string& text, ToastPlace place, double seconds) {
    auto over = screen.view();
    if (place == ToastPlace::CentreOfStack) {
        if (const auto stack = screen.navigationController()) {
            over = stack->view();
        }
    } else if (place == ToastPlace::CentreOfWindow) {
        if (const auto window = over->window()) {
            over = window;
        }
    }
    Toast::showAt(over, text, seconds, positionOf(place));
}

}  // namespace parlivo
