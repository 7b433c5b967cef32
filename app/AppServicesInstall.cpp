#include "account/screens/APPUserInfoSettingController.h"
#include "app/AppDelegate.h"
#include "app/TabBarMainController.h"
#include "foundation/AppServices.h"

namespace parlivo {

namespace {

// Installed while the program starts, before any thread can read the hooks. Each hook finds
// the application delegate when it runs, so it does nothing while there is none.
const bool appServicesInstalled = [] {
    AppServices::install({
        .setDictUnzipPercentage =
            [](int percentage) {
                if (const auto delegate = AppDelegate::shared()) {
                    delegate->setDictUnzipPercentage(percentage);
                }
            },
        .showNewLoginScreen =
            [] {
                if (const auto delegate = AppDelegate::shared()) {
                    delegate->showNewLoginScreen();
                }
            },
        .clearMessagingLogin = [] { AppDelegate::clearMessagingLogin(); },
        .tabbarClearHistory = [] { TabBarMainController::sharedMainTabBar()->tabbarClearHistory(); },
        .uploadLearningRecordWithisToday_withBack =
            [](bool isToday, std::function<void(bool)> back) {
                if (const auto delegate = AppDelegate::shared()) {
                    delegate->uploadLearningRecordWithisToday_withBack(isToday, std::move(back));
                }
            },
        .makeUserInfoSettingController = [] { return std::make_shared<APPUserInfoSettingController>(); },
    });
    return true;
}();

}  // namespace

}  // namespace parlivo
