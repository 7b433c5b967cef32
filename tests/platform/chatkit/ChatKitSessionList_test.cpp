/*
 * Drives the chat list on alice's device with a clock the tests set, while bob's phone and carol's
 * client send the messages that make its rows. A test sends or changes something, lets pending
 * work finish, then compares the list's own session records, the table's cells and the text on
 * screen with what it expects. SetUp opens one list before the test body begins, so a test watches
 * that list update in place unless it opens a second one over conversations that already exist.
 * Rows are ordered by message time, which is why the clock is moved between sends.
 */
#include "platform/chatkit/ChatKitSessionList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitSessionListCell.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/core/DeviceSettings.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Label.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToAlice;

using testing::ShowsText;
using testing::ShowsTextsInOrder;

// A team the tests send to without creating it, unlike the discussion groups below, whose ids come
// back from createTeam.
const ImSession kClassOne = ImSession::make("class-1", ImSessionType::Team);

// What a subclass is told of taps.
class RecordingSessionList : public ChatKitSessionList {
  public:
    using ChatKitSessionList::ChatKitSessionList;
    void onSelectedRecent(const ImRecentSession& recent, const ui::IndexPath& indexPath) override {
        // The row number is kept beside the session id, so a test can tell a tap reported for the
        // right conversation but the wrong position: bob's in the second row gives "row bob 1".
        taps.push_back("row " + recent.session.sessionId + " " + std::to_string(indexPath.row));
    }
    void onSelectedAvatar(const ImRecentSession& recent, const ui::IndexPath& indexPath) override {
        taps.push_back("avatar " + recent.session.sessionId + " " + std::to_string(indexPath.row));
    }
    std::vector<std::string> taps;
};

// Adds carol as a third account, so that alice's list can hold two one-to-one conversations whose
// order and badges are compared.
class ChatKitSessionListTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        carolDevice = ImClient::create(kImClientTypeComputer);
        // A fatal failure here makes googletest skip the test body, so no test runs with a null
        // list; TearDown still runs, and resetting an empty pointer does nothing.
        ASSERT_TRUE(signIn(*carolDevice, "carol"));
        list = show(std::make_shared<RecordingSessionList>());
    }
    // Releases in the reverse order of SetUp: the list and carol's client go before the base class
    // takes down what they were built on.
    void TearDown() override {
        list.reset();
        carolDevice.reset();
        MessagingScreenTest::TearDown();
    }

    // Reads the list's records and not its cells, so conversations scrolled off the screen are
    // included, in list order.
    std::vector<std::string> listedSessions() const {
        std::vector<std::string> ids;
        for (const auto& each : list->recentSessions()) {
            ids.push_back(each.session.sessionId);
        }
        return ids;
    }
    // Texts "消息 N" to alice from peer-N for N in [first, last], each newer than the one before.
    void receiveTextsFromPeers(int first, int last) {
        // Starting 1000 seconds back keeps the times in the past for the peer numbers used here:
        // peer-160's text is stamped 840 seconds ago.
        const double start = clock().now() - 1000;
        for (int peer = first; peer <= last; ++peer) {
            ImMessage message;
            // The counter runs on across calls within a test, so a second text from the same peer
            // gets an id of its own: after 160 texts, peer-3's next one is "text-161", not
            // "text-3" again.
            message.messageId = "text-" + std::to_string(++textsReceived);
            message.from = "peer-" + std::to_string(peer);
            message.session = kToAlice;
            message.timestamp = start + peer;
            message.text = "消息 " + std::to_string(peer);
            // A failed ASSERT leaves just this helper, not the test that called it, so callers
            // wrap the call in ASSERT_NO_FATAL_FAILURE to stop there too.
            ASSERT_FALSE(ImLocalService::shared()->postMessage(message));
        }
        testing::waitForIdle();
    }
    std::shared_ptr<ChatKitSessionListCell> cellAt(int row) const {
        // The cast gives null for a missing cell or one of another class, and the callers
        // dereference the result unchecked, so ask for rows the table has a cell for.
        return std::dynamic_pointer_cast<ChatKitSessionListCell>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::shared_ptr<ImClient> carolDevice;
    std::shared_ptr<RecordingSessionList> list;
    int textsReceived = 0;
};

TEST_F(ChatKitSessionListTest, RowsFollowTheConversationsNewestFirstWithTheirUnreadCounts) {
    EXPECT_TRUE(list->tableView()->isHidden()) << "no conversation yet";

    sendFrom(*phone, textMessage("你好"), kToAlice);
    clock().advance(60);
    auto location = std::make_shared<ImMessage>();
    location->messageObject = std::make_shared<ImLocationObject>();
    sendFrom(*carolDevice, location, kToAlice);
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"carol", "[位置]", "bob", "你好"}));
    // Carol's message is the newer one, so bob's conversation is now row 1.
    EXPECT_EQ(cellAt(1)->badgeLabel()->text(), "1");

    clock().advance(60);
    sendFrom(*phone, textMessage("在吗"), kToAlice);
    // Bob's second text moves his existing row to the top instead of adding another, and his badge
    // counts both unread texts.
    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"bob", "carol"}));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"bob", "2", "在吗", "carol"}));

    // Reading the conversation clears its badge.
    device->conversationService()->markAllMessagesReadInSession(ImSession::make("bob", ImSessionType::P2P));
    testing::waitForIdle();
    EXPECT_TRUE(cellAt(0)->badgeLabel()->isHidden());
    // Carol's badge must stay, which shows that reading one conversation leaves the other's count
    // alone.
    EXPECT_FALSE(cellAt(1)->badgeLabel()->isHidden());
}

TEST_F(ChatKitSessionListTest, NamesComeFromTheProviderAndFollowItsNews) {
    sendFrom(*phone, textMessage("大家好"), kClassOne);
    clock().advance(1);
    sendFrom(*phone, textMessage("你好"), kToAlice);
    // With no names set, the ids stand in for them. A team row puts the sender before the text,
    // while a one-to-one row shows the text alone.
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"bob", "你好", "class-1", "bob : 大家好"}));

    provider->userNames["bob"] = "鲍勃";
    provider->teamNames["class-1"] = "一班";
    // The news mentions bob alone, yet the team's row has to change as well: its last message
    // names him as sender, and its title is looked up again.
    ChatKit::shared().notifyUserInfoChanged({"bob"});
    driver.settle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"鲍勃", "你好", "一班", "鲍勃 : 大家好"}));
}

TEST_F(ChatKitSessionListTest, SwipingARowDeletesTheConversationOnThisDeviceOnly) {
    sendFrom(*phone, textMessage("你好"), kToAlice);
    clock().advance(1);
    sendFrom(*carolDevice, textMessage("嗨"), kToAlice);

    // Row 1 is bob's, since carol wrote a second later.
    driver.swipe(cellAt(1), ui::SwipeGestureRecognizer::Left);
    driver.tap("删除");
    testing::waitForIdle();
    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"carol"}));
    EXPECT_FALSE(driver.exists("你好"));
    ASSERT_EQ(device->conversationService()->allRecentSessions().size(), 1u);
    EXPECT_EQ(phone->conversationService()->allRecentSessions().size(), 1u) << "the peer keeps its own";

    driver.swipe(cellAt(0), ui::SwipeGestureRecognizer::Left);
    driver.tap("删除");
    testing::waitForIdle();
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_TRUE(device->conversationService()->allRecentSessions().empty());

    // A new message brings the conversation back.
    sendFrom(*phone, textMessage("还在吗"), kToAlice);
    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"bob"}));
}

TEST_F(ChatKitSessionListTest, TapsOnARowAndOnItsAvatarReachTheSubclass) {
    sendFrom(*phone, textMessage("你好"), kToAlice);
    clock().advance(1);
    sendFrom(*carolDevice, textMessage("嗨"), kToAlice);

    driver.tap("你好");
    // The avatar lies inside the row, so the exact comparison below also proves that this tap is
    // not reported a second time as a row tap.
    driver.tap(cellAt(0)->avatarImageView());
    EXPECT_EQ(list->taps, (std::vector<std::string>{"row bob 1", "avatar carol 0"}));
}

TEST_F(ChatKitSessionListTest, ClearingAllMessagesKeepsTheRowsWithoutTheirText) {
    sendFrom(*phone, textMessage("你好"), kToAlice);
    // Unlike the swipe above, this removes the messages and leaves the conversations, so bob's row
    // stays with no text and no badge, though his message was never read.
    device->conversationService()->deleteAllMessages();
    testing::waitForIdle();
    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"bob"}));
    EXPECT_FALSE(driver.exists("你好"));
    EXPECT_TRUE(cellAt(0)->badgeLabel()->isHidden());
}

TEST_F(ChatKitSessionListTest, TheTimeColumnNamesTheDayByTheCalendar) {
    const auto at = testing::localTime;
    struct Case {
        double now;
        double sent;
        const char* shown;
    };
    // The rules, tried at their edges: today gives the clock time, the calendar day before gives
    // 昨天, less than seven full days gives the weekday, older gives the date, with the year once it
    // differs, and a time of 0 gives an empty string. At 10:00 on 9 March the weekday ends exactly
    // at 10:00 on 2 March, so 10:01 is still 星期一 and 10:00 is 3月2日.
    const Case shanghai[] = {
        {at(2026, 3, 2, 10, 0), at(2026, 3, 2, 0, 0), "00:00"},
        {at(2026, 3, 2, 10, 0), at(2026, 3, 1, 23, 59), "昨天"},
        {at(2026, 3, 2, 10, 0), at(2026, 3, 1, 0, 0), "昨天"},
        {at(2026, 3, 2, 10, 0), at(2026, 2, 28, 23, 59), "星期六"},  // over a month end
        {at(2026, 3, 9, 10, 0), at(2026, 3, 2, 10, 1), "星期一"},
        {at(2026, 3, 9, 10, 0), at(2026, 3, 2, 10, 0), "3月2日"},  // a week ago to the second
        {at(2026, 1, 2, 10, 0), at(2025, 12, 20, 8, 0), "2025年12月20日"},
        {at(2026, 3, 2, 10, 0), 0, ""},
    };
    for (const auto& each : shanghai) {
        clock().set(each.now);
        EXPECT_EQ(ChatKitUtil::showTime(each.sent), each.shown);
    }
    // New York's clocks go forward on 8 March 2026: that day is 23 hours long.
    DeviceSettings::setTimeZoneId("America/New_York");
    clock().set(at(2026, 3, 9, 0, 30));
    // Only 23 hours 20 minutes have passed, because the night skipped an hour, and the answer is
    // still yesterday.
    EXPECT_EQ(ChatKitUtil::showTime(at(2026, 3, 8, 0, 10)), "昨天");
    // This is 23 hours 40 minutes ago, yet two calendar days back. Taking 24 hours off the
    // midnight of the 9th lands at 23:00 on the 7th, which would wrongly call this time yesterday.
    EXPECT_EQ(ChatKitUtil::showTime(at(2026, 3, 7, 23, 50)), "星期六");
}

TEST_F(ChatKitSessionListTest, EachRowShowsItsLastMessagesTimeAndTheColumnMovesWithTheDay) {
    clock().set(testing::localTime(2026, 2, 27, 9, 0));
    sendFrom(*phone, textMessage("上周的消息"), kClassOne);
    clock().set(testing::localTime(2026, 3, 1, 21, 30));
    sendFrom(*carolDevice, textMessage("昨晚"), kToAlice);
    clock().set(testing::localTime(2026, 3, 2, 8, 5));
    sendFrom(*phone, textMessage("早"), kToAlice);
    clock().set(testing::localTime(2026, 3, 2, 10, 0));
    // The reload has the rows work out their times against the clock's new value, as no message
    // arrives after it was set.
    list->reload();
    driver.settle();

    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"bob", "carol", "class-1"}));
    EXPECT_EQ(cellAt(0)->timeLabel()->text(), "08:05");
    EXPECT_EQ(cellAt(1)->timeLabel()->text(), "昨天");
    EXPECT_EQ(cellAt(2)->timeLabel()->text(), "星期五");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"bob", "08:05", "早", "carol", "昨天", "昨晚"}));

    // One day on with no new message, 08:05 becomes 昨天 and 昨天 becomes 星期日, so the column depends
    // on the current day and not just on the message.
    clock().set(testing::localTime(2026, 3, 3, 7, 0));
    list->reload();
    driver.settle();
    EXPECT_EQ(cellAt(0)->timeLabel()->text(), "昨天");
    EXPECT_EQ(cellAt(1)->timeLabel()->text(), "星期日");
}

TEST_F(ChatKitSessionListTest, LeavingADiscussionGroupDropsItsRowWhileALeftClassStays) {
    std::string groupId;
    // The id arrives through the callback, which writes to a local by reference; waiting for idle
    // lets it run before the id is used.
    device->teamService()->createTeam(
        {"讨论组", ImTeamTypeNormal}, {"bob"},
        [&](const std::optional<ImError>&, const std::string& id) { groupId = id; });
    testing::waitForIdle();
    ASSERT_FALSE(groupId.empty());
    clock().advance(1);
    sendFrom(*phone, textMessage("上课了"), kClassOne);
    clock().advance(1);
    sendFrom(*phone, textMessage("讨论一下"), ImSession::make(groupId, ImSessionType::Team));
    ASSERT_EQ(listedSessions(), (std::vector<std::string>{groupId, "class-1"}));

    // Both teams are left by the same call, so the different outcome below comes from the kind of
    // team.
    device->teamService()->quitTeam(groupId, nullptr);
    device->teamService()->quitTeam("class-1", nullptr);
    testing::waitForIdle();
    EXPECT_EQ(listedSessions(), (std::vector<std::string>{"class-1"}));
    EXPECT_FALSE(driver.exists("讨论一下"));
}

TEST_F(ChatKitSessionListTest, ADismissedDiscussionGroupsRowGoesWithItsLastNotice) {
    std::string groupId;
    // Bob's phone creates the group this time, so alice is a plain member and its end reaches her
    // device from outside.
    phone->teamService()->createTeam(
        {"讨论组", ImTeamTypeNormal}, {"bob", "alice"},
        [&](const std::optional<ImError>&, const std::string& id) { groupId = id; });
    testing::waitForIdle();
    ASSERT_FALSE(groupId.empty());
    clock().advance(1);
    sendFrom(*phone, textMessage("讨论一下"), ImSession::make(groupId, ImSessionType::Team));
    ASSERT_EQ(listedSessions(), (std::vector<std::string>{groupId}));

    // Starts as an error with code -1, so the check for 0 below cannot pass unless the callback
    // has run and replaced it.
    std::optional<ImError> dismissed{ImError{-1, ""}};
    phone->teamService()->dismissTeam(groupId,
                                      [&](const std::optional<ImError>& error) { dismissed = error; });
    testing::waitForIdle();

    ASSERT_EQ(testing::codeOf(dismissed), 0);
    EXPECT_TRUE(listedSessions().empty());
    EXPECT_TRUE(list->tableView()->isHidden());
}

TEST_F(ChatKitSessionListTest, ALongListReadsTheLastMessagesOfTheRowsItShowsAndKeepsItsOrder) {
    // 40 conversations of a text each, peer 40's the newest, listed by a list opened afterwards.
    constexpr int kPeers = 40;
    ASSERT_NO_FATAL_FAILURE(receiveTextsFromPeers(1, kPeers));
    list = show(std::make_shared<RecordingSessionList>());
    // Captures the list member through this, so it reads whichever list is current when called.
    // The ids keep list order, which puts the oldest pending conversation last.
    const auto pendingRows = [&] {
        std::vector<std::string> pending;
        for (const auto& each : list->recentSessions()) {
            if (each.lastMessagePending) {
                pending.push_back(each.session.sessionId);
            }
        }
        return pending;
    };
    ASSERT_EQ(list->recentSessions().size(), static_cast<std::size_t>(kPeers));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"peer-40", "消息 40", "peer-39", "消息 39"}));
    const auto offScreen = pendingRows();
    EXPECT_GE(offScreen.size(), 30u) << "the rows below the screen have read no message";
    EXPECT_EQ(offScreen.back(), "peer-1");

    // A row not yet shown is placed by its last message's time: its count changes in place, and
    // a new message takes it to the top.
    ImLocalService::shared()->setRecentSessionUnreadCount("alice",
                                                          ImSession::make("peer-3", ImSessionType::P2P), 7);
    clock().advance(1);
    sendFrom(*phone, textMessage("新消息"), kToAlice);
    // With bob at index 0, peer-N sits at 41 - N: peer-4 at 37, peer-3 at 38 and peer-2 at 39, so
    // the changed count has not moved peer-3.
    const auto& listed = list->recentSessions();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kPeers + 1));
    EXPECT_EQ(listed[0].session.sessionId, "bob");
    EXPECT_EQ(listed[kPeers - 2].session.sessionId, "peer-3");
    EXPECT_EQ(listed[kPeers - 2].unreadCount, 7);
    EXPECT_EQ(listed[kPeers - 3].session.sessionId, "peer-4");
    EXPECT_EQ(listed[kPeers - 1].session.sessionId, "peer-2");

    // Scrolled to, the oldest row shows its text.
    driver.scrollTo("消息 1");
    EXPECT_TRUE(driver.exists("peer-1"));
    EXPECT_FALSE(list->recentSessions().back().lastMessagePending);
}

TEST_F(ChatKitSessionListTest, AListOfManyPagesReadsTheRestAsItScrollsAndListsEachConversationOnce) {
    constexpr int kPeers = 160;
    ASSERT_NO_FATAL_FAILURE(receiveTextsFromPeers(1, kPeers));
    list = show(std::make_shared<RecordingSessionList>());
    EXPECT_LT(list->recentSessions().size(), 100u) << "opening reads the rows of its first screens only";

    // Conversations far down, not read yet, change: one gets a message and shows at the top,
    // another's count changes; each is listed once, in its place, with its count.
    clock().advance(kPeers + 1);
    // The clock moved 161 seconds, so peer-3's new text is stamped 164 seconds after the first
    // batch's start, just past peer-160's at 160. Without that move it would be dated like its old
    // one and stay near the bottom.
    ASSERT_NO_FATAL_FAILURE(receiveTextsFromPeers(3, 3));
    EXPECT_EQ(list->recentSessions().front().session.sessionId, "peer-3");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"peer-3", "peer-160", "peer-159"}));
    ImLocalService::shared()->setRecentSessionUnreadCount("alice",
                                                          ImSession::make("peer-10", ImSessionType::P2P), 7);

    // Reaching the oldest text forces the remaining pages to be read, including the places where
    // peer-3 used to be and where peer-10 has a changed count.
    driver.scrollTo("消息 1");
    std::vector<std::string> expected{"peer-3"};
    for (int peer = kPeers; peer >= 1; --peer) {
        if (peer != 3) {
            expected.push_back("peer-" + std::to_string(peer));
        }
    }
    EXPECT_EQ(listedSessions(), expected);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), kPeers);
    // Behind peer-3, peer-N for N above 3 sits at 161 - N, which puts peer-10 at 151.
    EXPECT_EQ(list->recentSessions().at(kPeers - 9).unreadCount, 7) << "peer-10";

    // Clearing a conversation's messages reads the list again, as far as it was read.
    device->conversationService()->deleteAllMessagesInSession(ImSession::make("peer-2", ImSessionType::P2P));
    testing::waitForIdle();
    // The same order holds because peer-2 keeps its row after losing its messages.
    EXPECT_EQ(listedSessions(), expected);
    EXPECT_TRUE(driver.exists("peer-1"));
}

}  // namespace
}  // namespace parlivo
