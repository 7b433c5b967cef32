/*
 * Keeps one shared Hud behind static calls. Each show call goes through showHud, which takes the
 * HUD on the key window, or makes one, and then sets mode, progress and text together. Only a weak
 * pointer is remembered, so a HUD that went away with its window counts as none.
 */
#include "platform/widgets/ActivityHud.h"

#include <memory>
#include <mutex>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"

namespace parlivo {

namespace {

// The mutex guards the pointer alone, not the HUD it leads to.
struct RememberedHud {
    std::mutex mutex;
    std::weak_ptr<Hud> hud;  // the window owns it
};

std::shared_ptr<Hud> current() {
    const auto remembered = SingleInstance<RememberedHud>::get();
    const std::lock_guard lock(remembered->mutex);
    return remembered->hud.lock();
}

void remember(const std::shared_ptr<Hud>& hud) {
    const auto remembered = SingleInstance<RememberedHud>::get();
    const std::lock_guard lock(remembered->mutex);
    remembered->hud = hud;
}

// The HUD on the key window, made when there is none; null without a key window.
std::shared_ptr<Hud> hudOnKeyWindow() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) {
        return nullptr;
    }
    auto hud = current();
    // A HUD hidden earlier has no superview and fails this test, so a new one is made. One still
    // in place is raised above views added since.
    if (hud && hud->superview() == window) {
        window->bringSubviewToFront(hud.get());
        return hud;
    }
    if (hud) {
        // HUDs made by Hud::show leave their view on hide, so the old window does not keep this
        // one.
        hud->hide(false);
    }
    hud = Hud::show(window, true);
    hud->setUserInteractionEnabled(false);
    remember(hud);
    return hud;
}

void showHud(HudMode mode, float fraction, const std::string& status) {
    if (const auto hud = hudOnKeyWindow()) {
        // The mode goes first because it puts the bar in place that setProgress then fills.
        hud->setMode(mode);
        hud->setProgress(fraction);
        hud->setLabelText(status);
    }
}

}  // namespace

void ActivityHud::show() {
    showHud(HudMode::Indeterminate, 0, {});
}

void ActivityHud::showWithStatus(const std::string& status) {
    showHud(HudMode::Indeterminate, 0, status);
}

void ActivityHud::showProgress(float fraction) {
    showHud(HudMode::AnnularDeterminate, fraction, {});
}

void ActivityHud::showProgress_status(float fraction, const std::string& status) {
    showHud(HudMode::AnnularDeterminate, fraction, status);
}

void ActivityHud::dismiss() {
    if (const auto hud = current()) {
        hud->hide(true);
    }
    remember(nullptr);
}

bool ActivityHud::isVisible() {
    const auto hud = current();
    // Something else may still hold a HUD that was removed, so being alive does not count as
    // visible.
    return hud && hud->superview() != nullptr;
}

}  // namespace parlivo
