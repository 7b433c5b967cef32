#include "foundation/ScreenRequests.h"

#include "foundation/BaseViewController.h"
#include "foundation/views/UIAlertViewBlocks.h"

namespace parlivo {

void FailureHandling::refused(BaseViewController& screen, const std::optional<std::string>& message) const {
    if (onFailure_) {
        onFailure_();
    }
    if (!quietRefusal_) {
        show(screen, refusalTip_ ? refusalTip_ : message);
    }
}

void FailureHandling::unanswered(BaseViewController& screen) const {
    if (onFailure_) {
        onFailure_();
    }
    if (onNoAnswer_) {
        onNoAnswer_();
    }
    show(screen, tip_);
}

void FailureHandling::show(BaseViewController& screen, const std::optional<std::string>& text) const {
    if (!text) {
        return;
    }
    if (inAlert_) {
        UIAlertViewBlocks::alertTitled(*text);
    } else {
        screen.showFailedTips(*text);
    }
}

ScreenRequests ScreenRequests::keepingScreen() const {
    ScreenRequests keeping(*screen_);
    keeping.kept_ = screen_->shared_from_this();
    return keeping;
}

std::weak_ptr<const void> ScreenRequests::owner() const {
    return screen_->weak_from_this();
}

}  // namespace parlivo
