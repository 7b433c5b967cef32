#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "messaging/managers/KOVACustomNotificationObject.h"
#include "messaging/managers/KOVAService.h"

namespace parlivo {

// The received custom notifications of the signed-in messaging account, in "notification.db"
// of the account's folder, with the number of unread ones kept in memory for the badges.
// `sharedInstance()` is none while no messaging account is signed in: callers then read 0.
// Rows are never removed: deleting marks them (status 0 unread, 1 read, 2 deleted).
class KOVACustomNotificationDB : public KOVAService<KOVACustomNotificationDB> {
  public:
    // Opens (creating) the account's file on the calling thread.
    KOVACustomNotificationDB();
    ~KOVACustomNotificationDB() override;

    // Waits for the store's queue, so it sees every change queued before it.
    std::int64_t unreadCount();

    // Newest first, `limit` at most; with a reference only those older than it.
    std::vector<KOVACustomNotificationObject> fetchNotifications_limit(
        const std::optional<KOVACustomNotificationObject>& reference, int limit);
    // YES when the row was written; the object then carries its serial.
    bool saveNotification(KOVACustomNotificationObject& notification);
    // Queued: they return at once.
    void deleteNotification(const KOVACustomNotificationObject& notification);
    void deleteAllNotification();
    // Done when it returns.
    void markAllNotificationsAsRead();
    void queryUnreadCount();

  private:
    // What the queued work touches; it outlives the store until that work has run.
    struct Store;

    std::shared_ptr<Store> store_;
};

}  // namespace parlivo
