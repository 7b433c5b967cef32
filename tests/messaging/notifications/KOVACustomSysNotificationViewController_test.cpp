// The text-notice screen over the notices bob sent alice: the ten newest listed and all marked
// read, deleting one or all, and composing a notice to a friend or a team.
#include "messaging/notifications/KOVACustomSysNotificationViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "platform/core/Value.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;

// The custom notifications a device received.
class ReceivedNotices : public ImSystemNotificationObserver {
  public:
    // Keeps a copy of each notice in arrival order, so a test can read the contents after the
    // callback has returned.
    void onReceiveCustomSystemNotification(const ImCustomSystemNotification& notification) override {
        received.push_back(notification);
    }
    std::vector<ImCustomSystemNotification> received;
};

// Alice's side runs the screen and the store, while "phone" both sends bob's notices and, through
// the observer, records what alice composes.
class CustomNoticesScreenTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({{"alice", {{"bob", ""}}}});
        provider->userNames["bob"] = "Bob";
        // The compose test taps its target by the name shown, so the names set here must match the
        // "Bob" and "Class One" in its cases.
        provider->teamNames["class-1"] = "Class One";
        KOVAServiceManager::sharedManager()->start();
        KOVANotificationCenter::sharedCenter()->start();
        phone->systemNotificationService()->addObserver(onBobsPhone);
    }

    // Bob sends "通知 1" … "通知 <count>" a second apart, kept on alice's device.
    void bobSendsNotices(int count) {
        // Counts from 1 up to and including count, so the highest number is the newest notice:
        // after 12 sends, "通知 12" is the newest.
        for (int number = 1; number <= count; ++number) {
            ImCustomSystemNotification notice;
            notice.content = Value{{"id", 2}, {"content", "通知 " + std::to_string(number)}}.dump();
            notice.sendToOnlineUsersOnly = false;
            phone->systemNotificationService()->sendCustomNotification(notice, testing::kToAlice, nullptr);
            // The notice is let through before the clock moves, so that each one belongs to its
            // own second and newest first is a definite order.
            testing::waitForIdle();
            clock().advance(1);
        }
    }

    std::shared_ptr<ui::TableView> openNotices() {
        showInNavigation(std::make_shared<KOVACustomSysNotificationViewController>());
        return driver.findByKind<ui::TableView>();
    }

    // The texts of the notices the store still lists, newest first.
    static std::vector<std::string> storedTexts() {
        std::vector<std::string> texts;
        // No test here stores more than 12 notices, so the limit of 50 cuts nothing off and the
        // result is the whole store.
        for (const auto& notice :
             KOVACustomNotificationDB::sharedInstance()->fetchNotifications_limit(std::nullopt, 50)) {
            texts.push_back(Value::parse(notice.content).value("content", ""));
        }
        return texts;
    }

    // Alice composes a notice: "+", the kind, the target's row, the text, then the button.
    void compose(const std::string& kind, const std::string& target, const std::string& text,
                 const std::string& button) {
        driver.tap("+");
        driver.pressAlertButton(kind);
        driver.tap(target);
        // Checks that tapping the target has led to the text prompt before anything is typed into
        // it.
        EXPECT_EQ(alertMessage(), "自定义发送内容");
        // An empty text skips typing altogether, which leaves the input as the alert presented it.
        if (!text.empty()) {
            driver.type(text);
        }
        driver.pressAlertButton(button);
        // Lets the send finish, so the caller can look at what was received straight away.
        testing::waitForIdle();
    }

    // Created with the fixture, so it exists before SetUp registers it as an observer.
    std::shared_ptr<ReceivedNotices> onBobsPhone = std::make_shared<ReceivedNotices>();
};

TEST_F(CustomNoticesScreenTest, TheTenNewestNoticesShowAndOpeningMarksThemAllReadAndDropsTheBadges) {
    bobSendsNotices(12);
    // Establishes that all 12 are unread first; without it the zero further down would prove
    // nothing about opening the screen.
    ASSERT_EQ(KOVACustomNotificationDB::sharedInstance()->unreadCount(), 12);
    // Created after the notices have arrived, so the count below covers the opening alone and none
    // of the twelve arrivals.
    testing::NotificationSpy countChanged(kKOVACustomNotificationCountChanged);

    const auto table = openNotices();

    EXPECT_THAT(driver.snapshot(), testing::ShowsText("自定义系统通知"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"通知 12", "通知 11", "通知 10"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame().size.height, 55);
    // Ten rows counted down from 12 end at 12 - 10 + 1 = 3, so "通知 3" is the last row and "通知 2"
    // must not appear even at the bottom of the list.
    EXPECT_TRUE(driver.scrollTo("通知 3"));
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText("通知 2")));
    // Zero rather than 2 shows that the two notices too old to be listed were marked read as well.
    EXPECT_EQ(KOVACustomNotificationDB::sharedInstance()->unreadCount(), 0);
    EXPECT_EQ(countChanged.count(), 1);
}

TEST_F(CustomNoticesScreenTest, DeletingARowRemovesItFromTheListAndTheStoreAndClearingRemovesEveryNotice) {
    bobSendsNotices(3);
    const auto table = openNotices();

    // The middle row is the one deleted, so both neighbours must survive and keep their order.
    driver.swipe(driver.find("通知 2"), ui::SwipeGestureRecognizer::Left);
    driver.tap("Delete");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"通知 3", "通知 1"}));
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText("通知 2")));
    // The store is read separately from the screen, since a row could vanish from the table while
    // its notice stayed stored.
    EXPECT_EQ(storedTexts(), (std::vector<std::string>{"通知 3", "通知 1"}));

    driver.tap("清空");
    testing::waitForIdle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(storedTexts().empty());
}

TEST_F(CustomNoticesScreenTest, AComposedNoticeGoesToTheChosenFriendOrTeamWithItsTrimmedText) {
    struct Case {
        const char* name;
        std::string kind;
        std::string target;
        std::string typed;
        std::string button;
        std::optional<std::string> receivedContent;  // none: nothing sent
        std::string receiver;
    };
    // The first text has two leading spaces and a trailing full-width space (U+3000), and both
    // ends must be trimmed to leave "明天见". An empty text confirmed with the button is still sent,
    // with empty content, whereas cancelling sends nothing.
    const std::vector<Case> cases{
        {"a friend", "单聊", "Bob", "  明天见\u3000", "确认", R"({"id":2,"content":"明天见"})", "bob"},
        {"a team, with nothing typed", "群组", "Class One", "", "确认", R"({"id":2,"content":""})",
         "class-1"},
        {"the alert cancelled", "单聊", "Bob", "算了", "取消", std::nullopt, ""},
    };
    openNotices();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one open screen and one observer, so notices from the case before must
        // be dropped for the size check to hold.
        onBobsPhone->received.clear();

        compose(c.kind, c.target, c.typed, c.button);

        if (!c.receivedContent) {
            EXPECT_TRUE(onBobsPhone->received.empty());
            continue;
        }
        ASSERT_EQ(onBobsPhone->received.size(), 1u);
        // Compares the JSON as text, so the order of the keys and the absence of spaces count as
        // well as the values.
        EXPECT_EQ(onBobsPhone->received[0].content, *c.receivedContent);
        EXPECT_EQ(onBobsPhone->received[0].receiver, c.receiver);
        EXPECT_EQ(onBobsPhone->received[0].sender, "alice");
    }
}

}  // namespace
}  // namespace parlivo
