#include "foundation/MessagingCallHandling.h"

#include "platform/core/TextOccurrences.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

constexpr double kToastShowTime = 2.0;

void toast(ui::ViewController& screen, const std::string& text) {
    Toast::showAt(screen.view(), text, kToastShowTime, "center");
}

}  // namespace

void CallOutcome::started() const {
    if (hud_) {
        ActivityHud::show();
    }
}

void CallOutcome::finished() const {
    if (hud_) {
        ActivityHud::dismiss();
    }
}

void CallOutcome::failed(ui::ViewController& screen, const ImError& error) const {
    if (onError_) {
        onError_(error);
    }
    if (errorToast_) {
        toast(screen, text::replacingOccurrences(*errorToast_, "%zd", std::to_string(error.code)));
    }
}

void CallOutcome::succeeded(ui::ViewController& screen) const {
    if (successToast_) {
        toast(screen, *successToast_);
    }
}

}  // namespace parlivo
