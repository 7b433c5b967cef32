/*
 * Stores custom notifications in an SQLite file and keeps a cached count of the unread ones. After
 * construction the methods reach the database through one serial queue, so they see each other's
 * changes in call order. Fetching, saving, marking and counting wait for their result, while the
 * two deletes are queued and return at once. Each task holds the shared Store, which therefore
 * outlives this object until queued work is done. Deleting only changes a row's status; the row
 * stays in the table.
 */
#include "messaging/managers/KOVACustomNotificationDB.h"

#include <spdlog/spdlog.h>

#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/core/DispatchQueue.h"
#include "platform/db/SqliteDatabase.h"

namespace parlivo {

namespace {
// These numbers are written to the status column, so renumbering them would change the meaning of
// rows already on disk.
enum Status : int { kUnread = 0, kRead = 1, kDeleted = 2 };
using Arguments = std::vector<Value>;

// One queue for every account's store, for the whole run.
std::shared_ptr<DispatchQueue> ioQueue() {
    // A function static is made once, on first use, even when several threads arrive together.
    static const auto queue = DispatchQueue::createSerial("zyn.demo.io.queue");
    return queue;
}

// Run at each opening, which is why every statement says "if not exists". A table that already
// exists is left as it is, so a column added here would not reach existing databases.
const char* const kSchema[] = {
    // One statement over two lines (the parentheses say the missing comma is meant).
    ("create table if not exists notifications(serial integer primary key,                           "
     "timetag integer,sender text,receiver text,content text,status integer)"),
    "create index if not exists readindex on notifications(status)",
    "create index if not exists timetagindex on notifications(timetag)",
};
}  // namespace

struct KOVACustomNotificationDB::Store {
    std::shared_ptr<DispatchQueue> queue = ioQueue();
    std::unique_ptr<SqliteDatabase> db;  // none when opening failed
    // Cached result of recount, raised directly by saveNotification. Once the constructor is done,
    // read and change it only on the queue.
    std::int64_t unreadCount = 0;

    // Work started on the queue runs at once instead of waiting for itself.
    template <class Work>
    auto sync(Work&& work) {
        return queue->isCurrent() ? work() : queue->sync(std::forward<Work>(work));
    }

    // Recounts even after a failed update, so the cached count follows the table and not what the
    // statement was meant to do. Failures are only logged; callers are not told.
    void update(const char* sql, const Arguments& arguments, const char* failure) {
        if (db && !db->executeUpdate(sql, arguments)) {
            spdlog::error("{}", failure);
        }
        recount();
    }

    void recount() {
        if (!db) {
            return;
        }
        auto rows =
            db->executeQuery("select count(serial) from notifications where status = ?", Arguments{kUnread});
        const std::int64_t count = rows.next() ? rows.longLongIntForColumnIndex(0) : 0;
        if (count != unreadCount) {
            unreadCount = count;
        }
    }
};

KOVACustomNotificationDB::KOVACustomNotificationDB() : store_(std::make_shared<Store>()) {
    const auto folder = KOVAFileLocationHelper::userDirectory();
    if (folder.empty()) {
        return;  // no account folder: nothing is stored and the count stays 0
    }
    // Joined without a separator, so the folder's path has to end with one.
    const auto path = folder + "notification.db";
    auto db = std::make_unique<SqliteDatabase>(path);
    if (!db->open()) {
        spdlog::error("error open database failed {}", path);
        return;
    }
    for (const char* statement : kSchema) {
        // A failing statement is logged and the database is still kept in use.
        if (!db->executeUpdate(statement)) {
            spdlog::error("error: execute sql {} failed error {}", statement, db->lastErrorMessage());
        }
    }
    // Handed over only after opening succeeded; until then the empty pointer makes the other
    // methods do nothing or return empty results. The recount then picks up unread rows left by
    // earlier runs.
    store_->db = std::move(db);
    store_->recount();
}

KOVACustomNotificationDB::~KOVACustomNotificationDB() = default;

std::int64_t KOVACustomNotificationDB::unreadCount() {
    // Waits behind deletes queued earlier, so the number already reflects them.
    return store_->sync([store = store_] { return store->unreadCount; });
}

std::vector<KOVACustomNotificationObject> KOVACustomNotificationDB::fetchNotifications_limit(
    const std::optional<KOVACustomNotificationObject>& reference, int limit) {
    // Capturing the reference by address is fine because sync returns only after the work has run.
    // After a reference with time 100 and serial 7, the page may hold (100, 5) and then (90, 9),
    // but not (100, 8), which sorts before the reference.
    return store_->sync([store = store_, &reference, limit] {
        std::vector<KOVACustomNotificationObject> page;
        if (!store->db) {
            return page;
        }
        // Pages run on (timetag, serial) descending, so rows sharing the reference's time are
        // neither repeated nor skipped across a page boundary.
        auto rows =
            reference
                ? store->db->executeQuery(
                      "select * from notifications where status != ? and (timetag < ? or "
                      "(timetag = ? and serial < ?)) order by timetag desc, serial desc limit ?",
                      Arguments{kDeleted, reference->timestamp, reference->timestamp, reference->serial,
                                limit})
                : store->db->executeQuery(
                      "select * from notifications where status != ? order by timetag desc, serial desc "
                      "limit ?",
                      Arguments{kDeleted, limit});
        while (rows.next()) {
            // Status is not copied into the object, and needBadge keeps its default, so a fetched
            // object does not tell whether its row is unread.
            KOVACustomNotificationObject object;
            object.serial = rows.longLongIntForColumn("serial");
            // Read as a double, since SQLite's integer affinity leaves a fractional value such as
            // 12.5 unchanged.
            object.timestamp = rows.doubleForColumn("timetag");
            object.sender = rows.stringForColumn("sender");
            object.receiver = rows.stringForColumn("receiver");
            object.content = rows.stringForColumn("content");
            page.push_back(std::move(object));
        }
        return page;
    });
}

bool KOVACustomNotificationDB::saveNotification(KOVACustomNotificationObject& notification) {
    return store_->sync([store = store_, &notification] {
        if (!store->db) {
            return false;
        }
        // A notification without a badge is stored as read from the start and so never enters the
        // unread count.
        const bool saved = store->db->executeUpdate(
            "insert into notifications(timetag,sender,receiver,content,status)              "
            "values(?,?,?,?,?)",
            Arguments{notification.timestamp, notification.sender, notification.receiver,
                      notification.content, notification.needBadge ? kUnread : kRead});
        if (!saved) {
            spdlog::error("update failed {} error {}", notification.sender, store->db->lastErrorMessage());
            return false;
        }
        // serial is the integer primary key and thus the row id. It is written back to the
        // caller's object because deleting and paging identify the row by it.
        notification.serial = store->db->lastInsertRowId();
        if (notification.needBadge) {
            // One new unread row adds exactly one, which saves a counting query.
            ++store->unreadCount;
        }
        return true;
    });
}

void KOVACustomNotificationDB::deleteNotification(const KOVACustomNotificationObject& notification) {
    // Copies the serial, since the caller's notification may be gone by the time the task runs.
    store_->queue->async([store = store_, serial = notification.serial] {
        store->update("update notifications set status  = ? where serial = ?", {kDeleted, serial},
                      "delete notifications failed");
    });
}

void KOVACustomNotificationDB::deleteAllNotification() {
    store_->queue->async([store = store_] {
        // With kDeleted as 2 the two ranges together mean "not 2": rows at 0 and 1 change, and
        // rows already deleted are left alone.
        store->update("update notifications set status  = ? where status < ? or status > ?",
                      {kDeleted, kDeleted, kDeleted}, "delete notifications failed");
    });
}

void KOVACustomNotificationDB::markAllNotificationsAsRead() {
    // Waits for the update, so unreadCount gives the new value right afterwards. Only unread rows
    // match, so deleted ones are not brought back as read.
    store_->sync([store = store_] {
        store->update("update notifications set status  = ? where status = ?", {kRead, kUnread},
                      "mark notifications read failed");
    });
}

void KOVACustomNotificationDB::queryUnreadCount() {
    // Refreshes the cached count from the table and returns nothing; the value is read through
    // unreadCount.
    store_->sync([store = store_] { store->recount(); });
}

}  // namespace parlivo
