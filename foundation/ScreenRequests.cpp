/*
 * Carries out what follows when a screen's request fails, and ties its HUDs and delayed steps to
 * the screen's life. The blocks built by ReplyHandling lead to refused or unanswered, and a
 * ReplyWatch released unanswered leads to dropped; handlers run before any tip. ScreenRequests
 * holds the screen by plain pointer, so its callbacks are guarded by the weak reference from
 * owner(), and kept_ adds a strong one.
 */
#include "foundation/ScreenRequests.h"

#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/DispatchQueue.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

void FailureHandling::refused(ui::ViewController& screen, const std::optional<std::string>& message) const {
    if (onFailure_) {
        onFailure_();
    }
    if (!quietRefusal_) {
        show(screen, refusalTip_ ? refusalTip_ : message);
    }
}

void FailureHandling::unanswered(ui::ViewController& screen) const {
    runFailureHandlers();
    show(screen, tip_);
}

// A withheld reply counts as no answer, so onNoAnswer_ runs here as well as onFailure_.
void FailureHandling::dropped() const {
    if (!untouchedWhenWithheld_) {
        runFailureHandlers();
    }
}

void FailureHandling::runFailureHandlers() const {
    if (onFailure_) {
        onFailure_();
    }
    if (onNoAnswer_) {
        onNoAnswer_();
    }
}

void FailureHandling::show(ui::ViewController& screen, const std::optional<std::string>& text) const {
    // Only an unset text stops here; an empty string still goes on to the alert or the HUD.
    if (!text) {
        return;
    }
    if (inAlert_) {
        UIAlertViewBlocks::alertTitled(*text);
    } else {
        HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(screen.view(), *text, true,
                                                                      HudTessal::kTipShowTime);
    }
}

// Both wrapped blocks share this watch, and sendSplit holds a further reference until the endpoint
// returns. An endpoint that discards its blocks at once is therefore reported only after the call
// to it has finished.
ReplyWatch::~ReplyWatch() {
    if (!answered_) {
        dropped_();
    }
}

ScreenRequests ScreenRequests::keepingScreen() const {
    ScreenRequests keeping(*this);
    // shared_from_this needs a shared_ptr that already owns the screen, so this cannot run in the
    // screen's constructor. Each callback copies kept_; storing the returned sender in the screen
    // itself would make a reference cycle.
    keeping.kept_ = screen_->shared_from_this();
    return keeping;
}

// A call's completion may still own a HUD ended here and end it again later, so CallHud::end() has
// to tolerate repeated calls.
ScreenRequests::ScreenLife::~ScreenLife() {
    for (const auto& held : huds_) {
        if (const auto hud = held.lock()) {
            hud->end();
        }
    }
}

void ScreenRequests::ScreenLife::hold(const std::shared_ptr<CallHud>& hud) {
    // Dropping expired entries first keeps the list from growing with every request: with three
    // finished HUDs and one running, adding another leaves two entries.
    std::erase_if(huds_, [](const std::weak_ptr<CallHud>& held) { return held.expired(); });
    huds_.push_back(hud);
}

void ScreenRequests::after(double seconds, std::function<void()> step) const {
    // The timer's callback is already a turn of the main loop: no further hop.
    dispatchAfter(seconds, DispatchQueue::main(),
                  weakCallback(owner(), [kept = kept_, step = std::move(step)] { step(); }));
}

void ScreenRequests::toast(const std::string& text, ToastPlace place, double seconds) const {
    showScreenToast(*screen_, text, place, seconds);
}

std::function<void(const std::string&)> ScreenRequests::toastPlacedNow(ToastPlace place,
                                                                       double seconds) const {
    return screenToastPlacedNow(*screen_, place, seconds);
}

std::shared_ptr<CallHud> ScreenRequests::showHud(std::optional<std::string> status) const {
    // Let go, it goes too: a screen that keeps it ends it with its own members.
    std::shared_ptr<CallHud> hud(new CallHud(std::move(status)), [](CallHud* held) {
        held->end();
        delete held;
    });
    // life_ keeps only a weak reference, so the caller must store the returned pointer; discarding
    // it takes the HUD down at once.
    life_->hold(hud);
    return hud;
}

std::weak_ptr<const void> ScreenRequests::owner() const {
    return screen_->weak_from_this();
}

}  // namespace parlivo
