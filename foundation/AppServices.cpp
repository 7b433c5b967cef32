/*
 * Forwards each static call to the matching hook in one process-wide set, doing nothing when that
 * hook is empty.
 */
#include "foundation/AppServices.h"

#include <utility>

namespace parlivo {

namespace {

AppServices::Hooks& installedHooks() {
    // Built on first use, so a call made before install finds empty hooks.
    static AppServices::Hooks hooks;
    return hooks;
}

template <class Hook, class... Args>
void callIfInstalled(const Hook& hook, Args... args) {
    if (hook) {
        hook(std::move(args)...);
    }
}

}  // namespace

void AppServices::install(Hooks hooks) {
    // Replaces the whole set: a hook left empty in the new one is gone even if an earlier install
    // filled it.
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

void AppServices::uploadLearningRecordWithisToday_withBack(bool isToday, std::function<void(bool)> back) {
    // With no hook installed, back is dropped without being called, so a caller must not depend on
    // its answer.
    callIfInstalled(installedHooks().uploadLearningRecordWithisToday_withBack, isToday, std::move(back));
}

std::shared_ptr<ui::ViewController> AppServices::makeUserInfoSettingController() {
    const auto& hook = installedHooks().makeUserInfoSettingController;
    return hook ? hook() : nullptr;
}

}  // namespace parlivo
