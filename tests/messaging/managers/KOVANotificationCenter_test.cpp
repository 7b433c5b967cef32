// The application-wide handler of incoming messaging events: which custom notifications are
// kept and counted.
#include "messaging/managers/KOVANotificationCenter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "messaging/home/KOVAMainTabController.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"
#include "platform/core/JsonNesting.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

// Alice's device is the side under test and Bob's phone the other end. The notification centre is
// started once both are signed in, but KOVAServiceManager is left to the tests, so that one of
// them can see what happens without the account's services.
class KOVANotificationCenterTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        // A failed sign-in is fatal, and googletest then skips the test body, so no test runs
        // against a half-made connection.
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        KOVANotificationCenter::sharedCenter()->start();
    }

    // Bob's phone sends the content to Alice's device.
    void sendToAlice(const std::string& content, bool onlineOnly, bool counted) {
        ImCustomSystemNotification notification;
        notification.content = content;
        notification.sendToOnlineUsersOnly = onlineOnly;
        notification.setting.shouldBeCounted = counted;
        phone->systemNotificationService()->sendCustomNotification(
            notification, ImSession::make("alice", ImSessionType::P2P), nullptr);
        // Delivery goes on after the send returns; waiting here lets callers read rows and counts
        // straight away.
        testing::waitForIdle();
    }
    // Needs KOVAServiceManager to have been started. The fetch stops at 50 rows, so a difference
    // between two calls is right only while fewer are stored.
    static std::size_t storedRows() {
        return KOVACustomNotificationDB::sharedInstance()->fetchNotifications_limit(std::nullopt, 50).size();
    }
};

TEST_F(KOVANotificationCenterTest, ATextNoticeIsKeptUnlessForOnlineUsersAndCountedWhenItCounts) {
    KOVAServiceManager::sharedManager()->start();
    const std::string notice = R"({"id": 2, "content": "明天交作业"})";
    // The last two fields are the changes expected from this one notice: rows added to the
    // database and posts of the count notification. They vary independently, as a notice can be
    // counted without being kept and the reverse.
    struct Case {
        const char* what;
        std::string content;
        bool onlineOnly;
        bool counted;
        std::size_t rows;
        int countPosts;
    };
    // The last four notices are sent to be both kept and counted, so their zeros come from the
    // content alone.
    const Case cases[] = {
        {"kept and counted", notice, false, true, 1, 1},
        {"for online users only: counted, not kept", notice, true, true, 0, 1},
        {"not counted: kept silently", notice, false, false, 1, 0},
        {"not JSON", "明天交作业", false, true, 0, 0},
        {"a JSON list", "[2]", false, true, 0, 0},
        {"a typing notice", R"({"id": 1})", false, true, 0, 0},
        {"no id", R"({"content": "x"})", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one database and rows pile up, so each is judged by the difference. The
        // spy is new for each case and starts from zero.
        const auto before = storedRows();
        testing::NotificationSpy changed(kKOVACustomNotificationCountChanged);
        sendToAlice(c.content, c.onlineOnly, c.counted);
        EXPECT_EQ(storedRows() - before, c.rows);
        EXPECT_EQ(changed.count(), c.countPosts);
    }
}

// A notice nested deeper than the limit, as a service that still took such content delivered
// it: refused before it is parsed (copying it overflowed the stack), so neither kept, counted
// nor shown; one as deep as the limit is a notice like any other.
TEST_F(KOVANotificationCenterTest, ANoticeNestedDeeperThanTheLimitIsRefused) {
    KOVAServiceManager::sharedManager()->start();
    // A notice holding lists down to `depth` levels in all.
    const auto noticeNestedTo = [](int depth) {
        // The enclosing object is the first level, so one list fewer is needed: a depth of 3 gives
        // "deep":[[]].
        const auto lists = static_cast<std::size_t>(depth - 1);
        return R"({"id":2,"content":"明天交作业","deep":)" + std::string(lists, '[') +
               std::string(lists, ']') + "}";
    };
    struct Case {
        int depth;
        std::size_t rows;
        int countPosts;
    };
    // The limit itself is still accepted and one level more is refused, which pins the bound
    // exactly; the last depth is far beyond it.
    const Case cases[] = {{kMaxJsonNesting, 1, 1}, {kMaxJsonNesting + 1, 0, 0}, {20000, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const auto before = storedRows();
        testing::NotificationSpy changed(kKOVACustomNotificationCountChanged);
        ImCustomSystemNotification notification;
        notification.sender = "bob";
        notification.content = noticeNestedTo(c.depth);
        notification.sendToOnlineUsersOnly = false;
        // Called directly, past the messaging services, so the sender has to be filled in by hand.
        // The counted setting keeps its default, which must be to count, as the first case expects
        // a post.
        KOVANotificationCenter::sharedCenter()->onReceiveCustomSystemNotification(notification);
        EXPECT_EQ(storedRows() - before, c.rows);
        EXPECT_EQ(changed.count(), c.countPosts);
    }
}

TEST_F(KOVANotificationCenterTest, WithoutTheAccountsServicesANoticeIsCountedButNotKept) {
    testing::NotificationSpy changed(kKOVACustomNotificationCountChanged);
    sendToAlice(R"({"id": 2, "content": "hi"})", false, true);
    EXPECT_EQ(changed.count(), 1);
    // The services start only after the notice was handled. That gives the test a database to look
    // in, and it must be empty: the notice is not saved up for later.
    KOVAServiceManager::sharedManager()->start();
    EXPECT_EQ(storedRows(), 0u);
}

// Matches part of an entry, so "terminate" also finds "terminate(s-2)". Entries stay in the log,
// which is why checks that a call is absent come before the step that makes it.
bool logged(const CallLog& log, const std::string& call) {
    for (const auto& entry : log.calls()) {
        if (entry.find(call) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(KOVANotificationCenterTest, AnIncomingCallShowsNothingAnswersNothingAndTurnsTheLoudspeakerOn) {
    for (const int type : {ImNetCallTypeAudio, ImNetCallTypeVideo}) {
        SCOPED_TRACE(type);
        // Set back on each pass; otherwise the loudspeaker left on by the audio call would satisfy
        // the check for the video call.
        device->mediaService()->switchAudioOutputDevice(ImAudioOutputDeviceReceiver);
        phone->netCallService()->start({"alice"}, type, {}, nullptr);
        testing::waitForIdle();
        EXPECT_EQ(device->mediaService()->outputDevice(), ImAudioOutputDeviceSpeaker);
        EXPECT_FALSE(logged(device->netCallService()->callLog(), "control"));  // no busy signal
        EXPECT_FALSE(logged(device->netCallService()->callLog(), "hangup"));
        EXPECT_EQ(KOVAMainTabController::instance(), nullptr);
    }
}

TEST_F(KOVANotificationCenterTest, AWhiteboardRequestIsEndedFromThisDeviceHalfASecondLater) {
    phone->rtsService()->request("alice", ImRtsServiceTypeData | ImRtsServiceTypeAudio,
                                 {.extendMessage = "画图"}, nullptr);
    // The request has to arrive before the clock moves, since the half second counts from its
    // arrival.
    testing::waitForIdle();
    clock().advance(0.4);
    testing::waitForIdle();
    EXPECT_FALSE(logged(device->rtsService()->callLog(), "terminate"));
    // Brings the total to 0.5 seconds, when the ending falls due; the wait after it lets the due
    // work run.
    clock().advance(0.1);
    testing::waitForIdle();
    EXPECT_TRUE(logged(device->rtsService()->callLog(), "terminate"));
    EXPECT_FALSE(logged(device->rtsService()->callLog(), "response"));  // not refused as busy
}

TEST_F(KOVANotificationCenterTest, AWhiteboardScreenLeftByItsOwnerEndsItsSessionUnlessToldNot) {
    {
        // This pointer is the screen's owner, so the end of the block destroys it, which is the
        // moment a session would be ended.
        const auto kept =
            KOVAWhiteboardViewController::initWithSessionID_peerID_types_info("s-1", "bob", 1, "");
        kept->setNeedTerminateRTS(false);
    }
    EXPECT_FALSE(logged(device->rtsService()->callLog(), "terminate"));
    {
        const auto caller =
            KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(std::nullopt, "bob", 1, "");
        EXPECT_TRUE(caller->isCaller());
        EXPECT_TRUE(caller->isMute());
        EXPECT_TRUE(caller->useSpeaker());
    }
    EXPECT_FALSE(logged(device->rtsService()->callLog(), "terminate"));  // no session to end
    // The returned screen is not kept, so it is destroyed within this statement. With the flag
    // left alone it ends its session, and the logged call must name s-2.
    KOVAWhiteboardViewController::initWithSessionID_peerID_types_info("s-2", "bob", 1, "");
    EXPECT_TRUE(logged(device->rtsService()->callLog(), "terminate(s-2)"));
}

}  // namespace
}  // namespace parlivo
