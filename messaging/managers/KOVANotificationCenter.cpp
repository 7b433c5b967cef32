#include "messaging/managers/KOVANotificationCenter.h"

#include <spdlog/spdlog.h>

#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVACustomNotificationObject.h"
#include "messaging/session/KOVASessionUtil.h"
#include "messaging/settings/KOVAMainTabController.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

constexpr std::int64_t kKOVANotificationCenterNoticeId = 2;
constexpr double kKOVANotificationCenterRtsDelay = 0.5;

void endEditingIn(const std::shared_ptr<KOVAMainTabController>& tabs) {
    if (tabs) {
        tabs->view()->endEditing(true);
    }
}

}  // namespace

std::shared_ptr<KOVANotificationCenter> KOVANotificationCenter::sharedCenter() {
    return SingleInstance<KOVANotificationCenter>::get([] {
        std::shared_ptr<KOVANotificationCenter> center(new KOVANotificationCenter());
        center->registerObservers(center);
        return center;
    });
}

void KOVANotificationCenter::registerObservers(const std::shared_ptr<KOVANotificationCenter>& self) {
    const auto client = ImClient::instance();
    systemNotificationService_ = client->systemNotificationService();
    client->systemNotificationService()->addObserver(
        std::static_pointer_cast<ImSystemNotificationObserver>(self));
    netCallService_ = client->netCallService();
    client->netCallService()->addObserver(std::static_pointer_cast<ImNetCallObserver>(self));
    rtsService_ = client->rtsService();
    client->rtsService()->addObserver(std::static_pointer_cast<ImRtsObserver>(self));
    chatService_ = client->chatService();
    client->chatService()->addObserver(std::static_pointer_cast<ImChatObserver>(self));
}

KOVANotificationCenter::~KOVANotificationCenter() {
    if (const auto service = systemNotificationService_.lock()) {
        service->removeObserver(this);
    }
    if (const auto service = netCallService_.lock()) {
        service->removeObserver(this);
    }
    if (const auto service = rtsService_.lock()) {
        service->removeObserver(this);
    }
    if (const auto service = chatService_.lock()) {
        service->removeObserver(this);
    }
}

void KOVANotificationCenter::start() {
    spdlog::info("Notification Center Setup");
}

void KOVANotificationCenter::onReceiveCustomSystemNotification(
    const ImCustomSystemNotification& notification) {
    const auto dict = KOVASessionUtil::dictByJsonString(notification.content);
    if (!dict || NSDictionaryKOVAJson::jsonInteger(*dict, "id") != kKOVANotificationCenterNoticeId) {
        return;
    }
    auto object = KOVACustomNotificationObject::initWithNotification(notification);
    if (!notification.sendToOnlineUsersOnly) {
        if (const auto store = KOVACustomNotificationDB::sharedInstance()) {
            store->saveNotification(object);
        }
    }
    if (notification.setting.shouldBeCounted) {
        NotificationCenter::defaultCenter().post(kKOVACustomNotificationCountChanged);
    }
    const auto tabs = KOVAMainTabController::instance();
    if (const auto selected = tabs ? tabs->selectedViewController() : nullptr) {
        Toast::showAt(selected->view(), NSDictionaryKOVAJson::jsonString(*dict, "content").value_or(""), 2,
                      "center");
    }
}

void KOVANotificationCenter::onReceive(std::uint64_t callID, const std::string& caller, int type,
                                       const std::string& extendMessage) {
    (void)extendMessage;
    const auto tabs = KOVAMainTabController::instance();
    endEditingIn(tabs);
    const auto stack =
        std::dynamic_pointer_cast<ui::NavigationController>(tabs ? tabs->selectedViewController() : nullptr);
    if (shouldResponseBusy()) {
        ImClient::instance()->netCallService()->control(callID, ImNetCallControlTypeBusyLine);
        return;
    }
    std::shared_ptr<KOVANetChatViewController> screen;
    if (type == ImNetCallTypeAudio) {
        screen =
            KOVANetChatViewController::initWithCaller_callId<KOVAAudioChatViewController>(caller, callID);
    } else if (type == ImNetCallTypeVideo) {
        screen =
            KOVANetChatViewController::initWithCaller_callId<KOVAVideoChatViewController>(caller, callID);
    }
    if (screen && stack) {
        // The call screen comes in from the top, not from the side.
        stack->setNavigationBarHidden_animated(true, false);
        stack->pushViewController_animated(screen, false);
    }
}

void KOVANotificationCenter::onRtsRequest(const std::string& sessionID, const std::string& caller,
                                          int services, const std::string& info) {
    endEditingIn(KOVAMainTabController::instance());
    dispatchAfter(
        kKOVANotificationCenterRtsDelay, DispatchQueue::main(),
        [weakCenter = weak_from_this(), sessionID, caller, services, info] {
            const auto center = weakCenter.lock();
            if (!center) {
                return;
            }
            if (center->shouldResponseBusy()) {
                ImClient::instance()->rtsService()->response(sessionID, false, nullptr);
                return;
            }
            const auto whiteboard = KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(
                sessionID, caller, services, info);
            const auto tabs = KOVAMainTabController::instance();
            if (!tabs) {
                return;
            }
            if (tabs->presentedViewController()) {
                tabs->dismissViewControllerAnimated_completion(
                    false, [weakTabs = std::weak_ptr(tabs), whiteboard] {
                        if (const auto presenter = weakTabs.lock()) {
                            presenter->presentViewController_animated_completion(whiteboard, false, nullptr);
                        }
                    });
            } else {
                tabs->presentViewController_animated_completion(whiteboard, false, nullptr);
            }
        });
}

bool KOVANotificationCenter::shouldResponseBusy() const {
    const auto tabs = KOVAMainTabController::instance();
    if (!tabs) {
        return false;
    }
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    const auto top = stack ? stack->topViewController() : nullptr;
    return std::dynamic_pointer_cast<KOVANetChatViewController>(top) != nullptr ||
           std::dynamic_pointer_cast<KOVAWhiteboardViewController>(tabs->presentedViewController()) !=
               nullptr;
}

void KOVANotificationCenter::onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    (void)messages;
}

}  // namespace parlivo
