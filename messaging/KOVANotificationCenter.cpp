/*
 * Listens to the messaging client's system notifications and chat events for the whole
 * application. Creation registers the shared object with both services, and the destructor takes
 * it off again. A custom notification with the expected id is stored, counted and shown as a
 * toast, in that order; chat messages are received but ignored.
 */
#include "messaging/KOVANotificationCenter.h"

#include <spdlog/spdlog.h>

#include "messaging/KOVACustomNotificationDB.h"
#include "messaging/KOVACustomNotificationObject.h"
#include "messaging/KOVAMainTabController.h"
#include "messaging/session/KOVASessionUtil.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

namespace {

constexpr std::int64_t kKOVANotificationCenterNoticeId = 2;

}  // namespace

std::shared_ptr<KOVANotificationCenter> KOVANotificationCenter::sharedCenter() {
    // Registration is a second step after construction because the services are given a shared_ptr
    // to the observer, which does not exist while the constructor runs.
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
    chatService_ = client->chatService();
    client->chatService()->addObserver(std::static_pointer_cast<ImChatObserver>(self));
}

// The services are held weakly, so either may already be gone here; only those still alive are
// told to drop the observer.
KOVANotificationCenter::~KOVANotificationCenter() {
    if (const auto service = systemNotificationService_.lock()) {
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
    // Content that does not parse as a dictionary, or that carries another id, is dropped before
    // anything is stored or counted.
    const auto dict = KOVASessionUtil::dictByJsonString(notification.content);
    if (!dict || NSDictionaryKOVAJson::jsonInteger(*dict, "id") != kKOVANotificationCenterNoticeId) {
        return;
    }
    auto object = KOVACustomNotificationObject::initWithNotification(notification);
    // A notification meant only for users who are online is not kept in the database, though it
    // can still be counted and shown.
    if (!notification.sendToOnlineUsersOnly) {
        if (const auto store = KOVACustomNotificationDB::sharedInstance()) {
            store->saveNotification(object);
        }
    }
    if (notification.setting.shouldBeCounted) {
        NotificationCenter::defaultCenter().post(kKOVACustomNotificationCountChanged);
    }
    const auto tabs = KOVAMainTabController::instance();
    // Without a tab controller or a selected screen there is no view to carry the toast, so it is
    // skipped; storing and counting have already happened.
    if (const auto selected = tabs ? tabs->selectedViewController() : nullptr) {
        Toast::showAt(selected->view(), NSDictionaryKOVAJson::jsonString(*dict, "content").value_or(""), 2,
                      "center");
    }
}

void KOVANotificationCenter::onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    (void)messages;
}

}  // namespace parlivo
