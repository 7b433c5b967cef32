/*
 * Receives events from four services of the messaging client and turns them into what the user
 * sees. Custom notices are stored, counted for the badges and shown as a toast; incoming calls and
 * whiteboard requests open an answering screen, or are turned down while a call is on.
 * Registration happens once, when sharedCenter() creates the object, and the destructor undoes it.
 */
#include "messaging/managers/KOVANotificationCenter.h"

#include <spdlog/spdlog.h>

#include "foundation/MessagingCallHandling.h"
#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVACustomNotificationObject.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/TabBarController.h"

namespace parlivo {

namespace {

constexpr std::int64_t kKOVANotificationCenterNoticeId = 2;
constexpr double kKOVANotificationCenterRtsDelay = 0.5;

void endEditingInMessagingTabs() {
    if (const auto tabs = messagingRoutes().messagingTabBar()) {
        tabs->view()->endEditing(true);
    }
}

}  // namespace

std::shared_ptr<KOVANotificationCenter> KOVANotificationCenter::sharedCenter() {
    // Two steps, because the services are given a shared pointer to the centre, and that does not
    // exist until the constructor has finished.
    return SingleInstance<KOVANotificationCenter>::get([] {
        std::shared_ptr<KOVANotificationCenter> center(new KOVANotificationCenter());
        center->registerObservers(center);
        return center;
    });
}

void KOVANotificationCenter::registerObservers(const std::shared_ptr<KOVANotificationCenter>& self) {
    const auto client = ImClient::instance();
    // Each service is remembered so that the destructor unregisters from the very object it
    // registered with.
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
    // The lock fails when the service is already gone, and then there is nothing to unregister
    // from.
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

// Does no more than log; the observers were registered when sharedCenter() made the object.
void KOVANotificationCenter::start() {
    spdlog::info("Notification Center Setup");
}

void KOVANotificationCenter::onReceiveCustomSystemNotification(
    const ImCustomSystemNotification& notification) {
    const auto dict = KOVASessionUtil::dictByJsonString(notification.content);
    // Content that is no JSON dictionary, or whose id is not 2, is dropped before anything is
    // stored, counted or shown.
    if (!dict || NSDictionaryKOVAJson::jsonInteger(*dict, "id") != kKOVANotificationCenterNoticeId) {
        return;
    }
    auto object = KOVACustomNotificationObject::initWithNotification(notification);
    // A notice meant only for users who are online is not kept, yet it still reaches the toast
    // below.
    if (!notification.sendToOnlineUsersOnly) {
        // No store exists while no messaging account is signed in.
        if (const auto store = KOVACustomNotificationDB::sharedInstance()) {
            store->saveNotification(object);
        }
    }
    // Posted after the save, so that a badge which reads the unread count in response includes the
    // new row.
    if (notification.setting.shouldBeCounted) {
        NotificationCenter::defaultCenter().post(kKOVACustomNotificationCountChanged);
    }
    const auto tabs = messagingRoutes().messagingTabBar();
    // The toast needs a screen to sit on: without a tab bar or a selected tab the notice is not
    // shown, though it may already be stored.
    if (const auto selected = tabs ? tabs->selectedViewController() : nullptr) {
        showScreenToast(*selected, NSDictionaryKOVAJson::jsonString(*dict, "content").value_or(""),
                        ToastPlace::Centre, kScreenToastSeconds);
    }
}

void KOVANotificationCenter::onReceive(std::uint64_t callID, const std::string& caller, int type,
                                       const std::string& extendMessage) {
    (void)extendMessage;
    // Ends editing before the busy check, so the keyboard closes even for a call that is then
    // turned down.
    endEditingInMessagingTabs();
    // A second caller gets the busy signal and no screen opens, which leaves the running call
    // undisturbed.
    if (shouldResponseBusy()) {
        ImClient::instance()->netCallService()->control(callID, ImNetCallControlTypeBusyLine);
        return;
    }
    // Types other than audio and video open nothing and send no reply.
    if (type == ImNetCallTypeAudio) {
        messagingRoutes().answerCall(caller, callID, CallKind::Audio);
    } else if (type == ImNetCallTypeVideo) {
        messagingRoutes().answerCall(caller, callID, CallKind::Video);
    }
}

void KOVANotificationCenter::onRtsRequest(const std::string& sessionID, const std::string& caller,
                                          int services, const std::string& info) {
    endEditingInMessagingTabs();
    // The request is handled half a second later on the main queue. The strings are captured by
    // value, since the references passed in may no longer be valid by then.
    dispatchAfter(kKOVANotificationCenterRtsDelay, DispatchQueue::main(),
                  weakCallback(weak_from_this(), [this, sessionID, caller, services, info] {
                      // Checked after the delay rather than before it, because a call may start or
                      // end in that half second. A busy user declines with false.
                      if (shouldResponseBusy()) {
                          ImClient::instance()->rtsService()->response(sessionID, false, nullptr);
                          return;
                      }
                      messagingRoutes().answerWhiteboard(sessionID, caller, services, info);
                  }));
}

bool KOVANotificationCenter::shouldResponseBusy() const {
    return messagingRoutes().isInCall();
}

void KOVANotificationCenter::onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    (void)messages;
}

}  // namespace parlivo
