/*
 * Exercises the per-account store of custom notifications: saving, paging, counting the unread,
 * marking read and deleting. An account is signed in and the managers started before the store is
 * asked for, and the store is fetched anew for each call because it follows the account. Results
 * are checked twice over, through the store's own answers and through the status column read from
 * the database file by a separate connection. In that column 0 stands for unread, 1 for read and 2
 * for deleted.
 */
#include "messaging/managers/KOVACustomNotificationDB.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/im/ImClient.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class KOVACustomNotificationDBTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        signIn("alice");
    }

    // Also called in the middle of a test to switch accounts; store() then answers for the new
    // one.
    static void signIn(const std::string& account) {
        ImClient::instance()->loginService()->autoLogin(account, "token");
        KOVAServiceManager::sharedManager()->start();
    }

    static std::shared_ptr<KOVACustomNotificationDB> store() {
        return KOVACustomNotificationDB::sharedInstance();
    }

    static KOVACustomNotificationObject notification(double timestamp, bool counted) {
        ImCustomSystemNotification received;
        received.timestamp = timestamp;
        received.sender = "bob";
        received.receiver = "alice";
        received.content = R"({"id":2})";
        received.setting.shouldBeCounted = counted;
        return KOVACustomNotificationObject::initWithNotification(received);
    }

    static void save(double timestamp, bool counted = true) {
        // A named object is needed because saving writes the new row's serial back into it.
        auto object = notification(timestamp, counted);
        ASSERT_TRUE(store()->saveNotification(object));
    }

    // The statuses in the file, by serial, read beside the store.
    static std::vector<int> statuses() {
        // Opens the file of whichever account is signed in now, so a test that switches accounts
        // has to call this while the right one is active.
        SqliteDatabase file(KOVAFileLocationHelper::userDirectory() + "notification.db");
        EXPECT_TRUE(file.open());
        auto rows = file.executeQuery("select status from notifications order by serial");
        std::vector<int> result;
        while (rows.next()) {
            result.push_back(rows.intForColumnIndex(0));
        }
        return result;
    }

    static std::vector<double> timestamps(const std::vector<KOVACustomNotificationObject>& page) {
        std::vector<double> result;
        for (const auto& object : page) {
            result.push_back(object.timestamp);
        }
        return result;
    }
};

TEST_F(KOVACustomNotificationDBTest, NoStoreWithoutASignedInAccount) {
    KOVAServiceManager::sharedManager()->destory();
    EXPECT_EQ(store(), nullptr);
}

// Both notifications are stored and numbered 1 and 2. The uncounted one goes in with status 1, as
// if read, which is how it stays out of the unread count.
TEST_F(KOVACustomNotificationDBTest, OnlyCountedNotificationsAreUnread) {
    EXPECT_EQ(store()->unreadCount(), 0);
    auto counted = notification(100.5, true);
    ASSERT_TRUE(store()->saveNotification(counted));
    EXPECT_EQ(counted.serial, 1);
    auto uncounted = notification(101.5, false);
    ASSERT_TRUE(store()->saveNotification(uncounted));
    EXPECT_EQ(uncounted.serial, 2);

    EXPECT_EQ(store()->unreadCount(), 1);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 1}));
}

TEST_F(KOVACustomNotificationDBTest, PagesGoNewestFirstAndContinueStrictlyBeforeTheReference) {
    for (int second = 1; second <= 20; ++second) {
        // Gives the times 1001.25 to 1020.25. A quarter is exact in binary, so the times can be
        // compared for equality.
        save(1000 + second + 0.25);
    }
    const auto first = store()->fetchNotifications_limit(std::nullopt, 10);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front().timestamp, 1020.25);
    EXPECT_EQ(first.back().timestamp, 1011.25);
    EXPECT_EQ(first.front().sender, "bob");
    EXPECT_EQ(first.front().content, R"({"id":2})");

    // The reference is the last row of the first page, 1011.25, and the second page starts at
    // 1010.25: the reference itself is not repeated.
    const auto second = store()->fetchNotifications_limit(first.back(), 10);
    EXPECT_EQ(timestamps(second), (std::vector<double>{1010.25, 1009.25, 1008.25, 1007.25, 1006.25, 1005.25,
                                                       1004.25, 1003.25, 1002.25, 1001.25}));
}

// Serials 1 to 7 follow the order of saving. Pages of two come out as 1 4, 3 2, 7 6 and 5. The
// second page has to continue inside the rows that share 1700000002.5, so the time of the
// reference alone cannot say where to go on; its serial must decide as well.
TEST_F(KOVACustomNotificationDBTest, PagingListsEveryRowOnceWhenTimesAreSharedOrFinerThanMicroseconds) {
    // Rows sharing a time fall across page boundaries; 1700000000.1234567 printed with six
    // decimals would round up past itself.
    const double times[] = {1700000003,         1700000002.5,       1700000002.5, 1700000002.5,
                            1700000000.1234567, 1700000000.1234567, 1700000001};
    for (const double time : times) {
        save(time);
    }
    std::vector<std::int64_t> serials;
    std::optional<KOVACustomNotificationObject> reference;
    // Four pages hold rows and a fifth is empty. The bound of ten ends the loop if paging were to
    // repeat rows, and the comparison then fails instead of the test hanging.
    for (int page = 0; page < 10; ++page) {
        const auto rows = store()->fetchNotifications_limit(reference, 2);
        if (rows.empty()) {
            break;
        }
        for (const auto& row : rows) {
            serials.push_back(row.serial);
        }
        reference = rows.back();
    }
    EXPECT_EQ(serials, (std::vector<std::int64_t>{1, 4, 3, 2, 7, 6, 5}))
        << "newest first, the later row first among equal times";
}

TEST_F(KOVACustomNotificationDBTest, AnAccountThatIsNoFolderNameGetsNoStore) {
    // Each of these would lead out of the account's own folder or into a nested one if it were
    // joined to a path. The store still answers calls, but it saves nothing and counts nothing.
    for (const char* account : {"../alice", "a/b", ".."}) {
        SCOPED_TRACE(account);
        signIn(account);
        EXPECT_EQ(KOVAFileLocationHelper::userDirectory(), "");
        EXPECT_EQ(KOVAFileLocationHelper::filepathForImage("x.jpg"), "");
        auto object = notification(1, true);
        EXPECT_FALSE(store()->saveNotification(object));
        EXPECT_EQ(store()->unreadCount(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(home() + "/Documents/alice"))
        << "nothing outside the messaging folder";
}

TEST_F(KOVACustomNotificationDBTest, DeletingMarksRowsAndRecountsBehindTheQueue) {
    save(1);
    save(2);
    save(3, false);
    const auto newest = store()->fetchNotifications_limit(std::nullopt, 1).front();
    // The newest row is the uncounted one with time 3, so the count stays at 2. The next newest,
    // time 2, is counted, and deleting it leaves 1.
    store()->deleteNotification(newest);
    // Asked right after the delete with no wait in between, so the count has to include the work
    // just handed over.
    EXPECT_EQ(store()->unreadCount(), 2) << "an uncounted row was deleted";

    const auto counted = store()->fetchNotifications_limit(std::nullopt, 1).front();
    store()->deleteNotification(counted);
    EXPECT_EQ(store()->unreadCount(), 1);

    store()->deleteAllNotification();
    EXPECT_EQ(store()->unreadCount(), 0);
    EXPECT_TRUE(store()->fetchNotifications_limit(std::nullopt, 10).empty());
    EXPECT_EQ(statuses(), (std::vector<int>{2, 2, 2})) << "rows stay in the file";
}

TEST_F(KOVACustomNotificationDBTest, MarkingAllReadIsDoneWhenItReturns) {
    save(1);
    save(2);
    store()->markAllNotificationsAsRead();
    EXPECT_EQ(store()->unreadCount(), 0);
    // Read through a second connection straight after the call, so the change has to be in the
    // file already and not just in the store's memory.
    EXPECT_EQ(statuses(), (std::vector<int>{1, 1}));
    EXPECT_EQ(store()->fetchNotifications_limit(std::nullopt, 10).size(), 2u) << "read rows are still listed";
}

TEST_F(KOVACustomNotificationDBTest, EachAccountHasItsOwnFileAndCount) {
    save(1);
    save(2);
    signIn("bob");
    // Bob starts from his own empty file, although alice has just left two unread.
    EXPECT_EQ(store()->unreadCount(), 0);
    save(3);
    signIn("alice");
    EXPECT_EQ(store()->unreadCount(), 2) << "recounted from alice's file";
    EXPECT_EQ(store()->fetchNotifications_limit(std::nullopt, 10).size(), 2u);
}

TEST_F(KOVACustomNotificationDBTest, AFileThatCannotBeOpenedLeavesAnEmptyStore) {
    signIn("carol");
    // A folder placed where the database file belongs makes the open fail. Saving then reports
    // false, and the reads answer with zero and an empty page.
    std::filesystem::create_directories(KOVAFileLocationHelper::userDirectory() + "notification.db");
    auto object = notification(1, true);
    EXPECT_FALSE(store()->saveNotification(object));
    EXPECT_EQ(store()->unreadCount(), 0);
    EXPECT_TRUE(store()->fetchNotifications_limit(std::nullopt, 10).empty());
}

}  // namespace
}  // namespace parlivo
