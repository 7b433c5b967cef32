#include "foundation/AppServices.h"

#include <utility>

namespace parlivo {

namespace {

AppServices::Hooks& installedHooks() {
    static AppServices::Hooks hooks;
    return hooks;
}

template <class Hook, class... Args>
void callIfInstalled(const Hook& hook, Args... args) {
    if (hook) {
        hook(args...);
    }
}

}  // namespace

void AppServices::install(Hooks hooks) {
    installedHooks() = std::move(hooks);
}

void AppServices::setDictUnzipPercentage(int percentage) {
    callIfInstalled(installedHooks().setDictUnzipPercentage, percentage);
}

void AppServices::showNewLoginScreen() {
    callIfInstalled(installedHooks().showNewLoginScreen);
}

void AppServices::clearMessagingLogin() {
    callIfInstalled(installedHooks().clearMessagingLogin);
}

void AppServices::tabbarClearHistory() {
    callIfInstalled(installedHooks().tabbarClearHistory);
}

}  // namespace parlivo
