/*
 * Shows error, success and loading tips as HUDs on a view or on the application's window. The
 * image tips share one helper that fills in the HUD and starts its hide timer, while a loading tip
 * has no timer and needs a later hide call. Window variants look the window up on each call and
 * then follow the same path as the view variants, so no HUD or window is remembered between calls.
 */
#include "foundation/views/HudTessal.h"

#include "platform/core/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"

namespace parlivo::HudTessal {

namespace {

constexpr const char* kErrorImage = ui::bundleImageName("失败");
constexpr const char* kSuccessImage = ui::bundleImageName("成功");
// Seconds that HUDs already on the window stay up before showHud replaces them.
constexpr double kShowHudWait = 1.0;
constexpr double kShowHudTime = 2.0;

// The application delegate's window, not whichever window is key.
std::shared_ptr<ui::View> appWindow() {
    const auto& delegate = ui::Application::sharedApplication().delegate();
    return delegate ? delegate->window() : nullptr;
}

std::shared_ptr<Hud> showImageTip(const std::shared_ptr<ui::View>& view, const char* imageName,
                                  const std::string& text, bool animated, double showTime) {
    const auto hud = Hud::show(view, animated);
    // A null view or a missing window gives no HUD, so there is nothing to fill in or time.
    if (!hud) {
        return nullptr;
    }
    hud->setCustomView(ui::ImageView::createWithImage(ui::Image::imageNamed(imageName)));
    // The image shows only in this mode, so the custom view and the mode belong together.
    hud->setMode(HudMode::CustomView);
    hud->setLabelText(text);
    if (showTime != 0) {
        // The hide is animated even when the caller asked for the HUD to appear without animation.
        hud->hideAfterDelay(true, showTime);
    }
    return hud;
}

void showPassThroughSuccessTip(const std::string& text) {
    if (const auto hud = showImageTip(appWindow(), kSuccessImage, text, true, kShowHudTime)) {
        // Touches must reach the window underneath while the tip is up, so the HUD returned by the
        // helper is changed after it is shown.
        hud->setUserInteractionEnabled(false);
    }
}

}  // namespace

void showErrorHUDAddedToView_errorStr_animated_showTime(const std::shared_ptr<ui::View>& view,
                                                        const std::string& errorStr, bool animated,
                                                        double showTime) {
    showImageTip(view, kErrorImage, errorStr, animated, showTime);
}

void showErrorHUDAddedToWindowWithErrorStr_animated_showTime(const std::string& errorStr, bool animated,
                                                             double showTime) {
    showImageTip(appWindow(), kErrorImage, errorStr, animated, showTime);
}

void showSuccsessHUDAddedToView_successStr_animated_showTime(const std::shared_ptr<ui::View>& view,
                                                             const std::string& successStr, bool animated,
                                                             double showTime) {
    showImageTip(view, kSuccessImage, successStr, animated, showTime);
}

void showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime(const std::string& successStr,
                                                                  bool animated, double showTime) {
    showImageTip(appWindow(), kSuccessImage, successStr, animated, showTime);
}

void showLoadingHUDAddedToView_tipStr_animated(const std::shared_ptr<ui::View>& view,
                                               const std::string& tipStr, bool animated) {
    if (const auto hud = Hud::show(view, animated)) {
        hud->setMode(HudMode::Indeterminate);
        hud->setLabelText(tipStr);
    }
}

void showLoadingHUDAddedToWindowWithTipStr_animated(const std::string& tipStr, bool animated) {
    showLoadingHUDAddedToView_tipStr_animated(appWindow(), tipStr, animated);
}

void showTipsHiddenFromView(const std::shared_ptr<ui::View>& view) {
    // This also takes down timed tips whose time is not over yet.
    Hud::hideAll(view, true);
}

void showTipsHiddenFromWindowWithTipStr() {
    Hud::hideAll(appWindow(), true);
}

void showHud(const std::string& text) {
    // HUDs of every kind count here, a loading tip as well as an image tip.
    if (Hud::allForView(appWindow()).empty()) {
        showPassThroughSuccessTip(text);
        return;
    }
    // The window is looked up again when the wait is over: it may have changed meanwhile.
    dispatchAfter(kShowHudWait, DispatchQueue::main(), [text] {
        // This also hides HUDs that appeared during the wait. If one call waits from 0 s and
        // another from 0.5 s, the first tip shows at 1 s and the second replaces it at 1.5 s.
        Hud::hideAll(appWindow(), true);
        showPassThroughSuccessTip(text);
    });
}

}  // namespace parlivo::HudTessal
