/*
 * Looks up the tab controller from the application's delegate through its window to the root
 * screen; a missing link or another root type gives null.
 */
#include "messaging/settings/KOVAMainTabController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace parlivo {

std::shared_ptr<KOVAMainTabController> KOVAMainTabController::instance() {
    const auto& delegate = ui::Application::sharedApplication().delegate();
    const auto window = delegate ? delegate->window() : nullptr;
    return window ? std::dynamic_pointer_cast<KOVAMainTabController>(window->rootViewController()) : nullptr;
}

}  // namespace parlivo
