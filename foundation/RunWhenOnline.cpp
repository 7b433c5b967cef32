/*
 * Gates an action on the network state that the shared reachability monitor reports at the moment
 * of the call. On Wi-Fi the action runs before the call returns. On mobile data a copy of it goes
 * into the alert's dismiss callback and may run later, so whatever it captures must still be valid
 * then. With no network it is discarded, not queued for a later connection.
 */
#include "foundation/RunWhenOnline.h"

#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

void runWhenOnline(const std::function<void()>& action) {
    switch (ReachabilityMonitor::shared().status()) {
        case ReachabilityMonitor::kReachableViaWiFi:
            action();
            break;
        case ReachabilityMonitor::kReachableViaWWAN:
            askToUseMobileData([] {}, action);
            break;
        case ReachabilityMonitor::kNotReachable:
        case ReachabilityMonitor::kUnknown:
            showNoConnectionAlert();
            break;
        default:
            break;
    }
}

void showNoConnectionAlert() {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "当前没有网络，请检查您的网络连接", "", std::nullopt, {"确定"}, nullptr, nullptr);
}

void askToUseMobileData(std::function<void()> cancel, std::function<void()> certain) {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "未连接到wifi网络，是否使用流量下载", "", std::nullopt, {"取消", "确认下载"},
        [cancel = std::move(cancel), certain = std::move(certain)](int buttonIndex) {
            // Without a cancel button the first button is -1.
            const auto& chosen = buttonIndex == -1 ? cancel : certain;
            // Either callback may be an empty std::function, and calling one would throw
            // std::bad_function_call.
            if (chosen) {
                chosen();
            }
        },
        nullptr);
}

}  // namespace parlivo
