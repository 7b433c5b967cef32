#include "app/AppDelegate.h"

#include "platform/ui/Application.h"

namespace parlivo {

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::sharedApplication().delegate());
}

}  // namespace parlivo
