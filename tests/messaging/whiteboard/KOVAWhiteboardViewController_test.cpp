// The whiteboard screen between two clients: alice's screen on the application's client, bob
// answering and drawing from the second phone through the session service itself.
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImCustomObject.h"
#include "platform/ui/Application.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Reply;
using ::testing::SizeIs;

Data packetBytes(const std::string& text) {
    return Data(text.begin(), text.end());
}

// What one client hears of its sessions; data comes on the client's data thread.
class RtsSpy : public ImRtsObserver {
  public:
    void onRtsRequest(const std::string& sessionId, const std::string&, int, const std::string&) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(sessionId);
    }
    void onRtsTerminate(const std::string& sessionId, const std::string&) override {
        std::lock_guard lock(mutex_);
        terminated_.push_back(sessionId);
    }
    void onRtsReceive(const std::string&, const Data& data, const std::string&, int) override {
        std::lock_guard lock(mutex_);
        packets_.emplace_back(data.begin(), data.end());
    }
    void onRtsControl(const std::string& control, const std::string& user, const std::string&) override {
        // User and text are joined in one string, so a single comparison checks both who sent the
        // control and what it said.
        std::lock_guard lock(mutex_);
        controls_.push_back(user + ": " + control);
    }
    std::vector<std::string> requests() const { return read(requests_); }
    std::vector<std::string> terminated() const { return read(terminated_); }
    std::vector<std::string> packets() const { return read(packets_); }
    std::vector<std::string> controls() const { return read(controls_); }

  private:
    // Returns a copy made under the lock, so a test can examine the list while the data thread
    // goes on adding to the original.
    std::vector<std::string> read(const std::vector<std::string>& list) const {
        std::lock_guard lock(mutex_);
        return list;
    }
    // Guards all four lists. It is mutable because the const getters have to lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> requests_, terminated_, packets_, controls_;
};

class KOVAWhiteboardViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        // phone is bob's client, so the spy hears what reaches bob and not what alice's own client
        // reports.
        phone->rtsService()->addObserver(bobSpy);
        root = show(std::make_shared<ui::ViewController>());
    }
    void TearDown() override {
        // The screen is let go before the base fixture takes its own state down, since a screen
        // that goes may still have a session to end.
        board.reset();
        MessagingScreenTest::TearDown();
    }

    // alice's screen, presented as the chat screen does.
    void open(std::optional<std::string> sessionID, const std::string& peer) {
        board = KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(
            std::move(sessionID), peer, ImRtsServiceTypeData | ImRtsServiceTypeAudio, "白板演示");
        root->presentViewController_animated_completion(board, false, {});
        testing::waitForIdle();
    }
    // alice invites bob, who accepts from the phone: both boards show.
    std::string connectToBob() {
        // Expects the spy to have heard exactly one request, so it is to be called once in a test
        // and before any other invitation to bob.
        open(std::nullopt, "bob");
        const auto requests = bobSpy->requests();
        EXPECT_THAT(requests, SizeIs(1));
        // A failed EXPECT does not stop the function, so an empty list must not reach front().
        const std::string session = requests.empty() ? "" : requests.front();
        EXPECT_EQ(board->sessionID(), session);
        phone->rtsService()->response(session, true, nullptr);
        testing::waitForIdle();
        return session;
    }
    void bobSends(const std::string& session, const std::string& packet) {
        // The packet goes through bob's real session service, and waiting for idle lets alice's
        // client receive it and her boards apply it before the test reads them.
        EXPECT_TRUE(
            phone->rtsService()->sendData(packetBytes(packet), session, "alice", ImRtsServiceTypeData));
        testing::waitForIdle();
    }
    bool isOpen() const { return root->presentedViewController() == board; }
    bool shows(const std::string& text) const { return !driver.findAll(text).empty(); }
    // The whiteboard notices alice's client holds for the conversation, by flag.
    std::vector<std::int64_t> noticesWith(const std::string& peer) const {
        std::vector<std::int64_t> flags;
        for (const auto& message : device->conversationService()->messagesInSession(
                 ImSession::make(peer, ImSessionType::P2P), nullptr, 100)) {
            const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message->messageObject);
            const auto notice =
                custom ? std::dynamic_pointer_cast<KOVAWhiteboardAttachment>(custom->attachment) : nullptr;
            if (notice) {
                flags.push_back(notice->flag);
            }
        }
        return flags;
    }
    // Counts over the client's whole call log, so a test with several sessions has to compare the
    // counts before and after.
    long terminatesOnAlice() const {
        const auto calls = device->rtsService()->callLog().calls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("terminate") != std::string::npos;
        });
    }

    std::shared_ptr<RtsSpy> bobSpy = std::make_shared<RtsSpy>();
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<KOVAWhiteboardViewController> board;
};

TEST_F(KOVAWhiteboardViewControllerTest, TheScreenMovesFromInvitingToConnectedAsBobAnswers) {
    open(std::nullopt, "bob");
    EXPECT_TRUE(shows("取消请求"));
    EXPECT_FALSE(shows("接受"));
    EXPECT_FALSE(shows("撤销"));
    EXPECT_TRUE(shows("正在邀请对方, 请稍后"));
    EXPECT_THAT(noticesWith("bob"), ElementsAre(0));  // the started notice went to bob
    // The boards do not exist while the invitation is open. They are made once the session is
    // connected.
    EXPECT_EQ(board->myDrawView(), nullptr);

    phone->rtsService()->response(bobSpy->requests().at(0), true, nullptr);
    testing::waitForIdle();
    EXPECT_FALSE(shows("取消请求"));
    EXPECT_FALSE(shows("正在邀请对方, 请稍后"));
    EXPECT_TRUE(shows("关闭"));
    EXPECT_TRUE(shows("撤销"));
    EXPECT_TRUE(board->audioConnected());
    EXPECT_TRUE(device->rtsService()->isMute());  // the microphone starts muted
    ASSERT_TRUE(board->myDrawView());
    const double width = board->view()->bounds().size.width;
    EXPECT_EQ(board->myDrawView()->frame().size.width, width);
    // The board is as high as it is wide. Since x and y are both sent as fractions of the width, a
    // stroke keeps its shape on a screen of another size.
    EXPECT_EQ(board->myDrawView()->frame().size.height, width);

    // The time-out of the invitation no longer runs once answered.
    driver.advanceClock(41);
    testing::waitForIdle();
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(shows("对方未接受请求"));

    // Another session of bob's ending leaves this one be.
    const auto other = phone->rtsService()->request("alice", ImRtsServiceTypeData, {}, nullptr);
    testing::waitForIdle();
    phone->rtsService()->terminate(other);
    testing::waitForIdle();
    // Long enough for a delayed close to have happened, had the screen taken the other session's
    // end for its own.
    driver.advanceClock(3);
    testing::waitForIdle();
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(shows("对方已离开"));
}

// The header shows the peer's name, and the placeholder picture when the avatar address is
// empty or refused.
TEST_F(KOVAWhiteboardViewControllerTest, APeerWithoutAPictureShowsThePlaceholderInTheHeader) {
    provider->userNames = {{"bob", "Bob"}};
    provider->avatarImage = ui::Image::imageWithSize({40, 40}, "placeholder");
    files.on("GET", "/refused.png", Reply::withStatus(404));
    for (const auto& address : {std::string(), files.url("/refused.png")}) {
        SCOPED_TRACE(address);
        provider->avatarUrl = address;
        // Opened with a session id, so the screen is on the invited side and no invitation goes
        // out to bob.
        open("session-1", "bob");
        EXPECT_TRUE(shows("Bob"));
        const auto avatar = driver.findByKind<ChatKitAvatarView>();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->image(), provider->avatarImage);
        // The screen of this round has to go first, or the next search for an avatar view could
        // find the old one.
        root->dismissViewControllerAnimated_completion(false);
        testing::waitForIdle();
    }
}

TEST_F(KOVAWhiteboardViewControllerTest, StrokesUndoAndClearTravelBothWays) {
    const auto session = connectToBob();
    ASSERT_TRUE(board->myDrawView());
    const double width = board->view()->bounds().size.width;

    board->onPointCollected_type({width / 4, width / 2}, 1);
    board->onPointCollected_type({width / 2, width / 2}, 3);
    // Long enough for the send timer to flush. The numbers in the packets below rise by one at
    // each such step.
    driver.advanceClock(0.06);
    testing::waitForIdle();
    // A quarter and a half of the width become 0.250 and 0.500, whatever the screen's real width
    // is.
    EXPECT_THAT(bobSpy->packets(), ElementsAre("1:0.250,0.500;3:0.500,0.500;5:0,0;"));
    EXPECT_THAT(board->myDrawView()->myLines(), SizeIs(1));

    // Two packets' worth of commands in one. The number in the middle neither ends nor joins a
    // line: the type 1 point after it opens the second one.
    bobSends(session, "1:0.100,0.100;2:0.200,0.200;5:0,0;1:0.300,0.300;3:0.400,0.400;5:1,0;");
    ASSERT_THAT(board->peerDrawView()->myLines(), SizeIs(2));
    // Repeats the conversion in the same types, because the values are compared exactly: 0.1f
    // times the whole-number width, kept as a float.
    EXPECT_EQ(board->peerDrawView()->myLines()[0][0].x, static_cast<float>(0.1f * unsigned(width)));

    bobSends(session, "4:0,0;5:2,0;");  // bob's undo takes only his last line
    EXPECT_THAT(board->peerDrawView()->myLines(), SizeIs(1));
    EXPECT_THAT(board->myDrawView()->myLines(), SizeIs(1));

    driver.tap("撤销");
    driver.advanceClock(0.06);
    testing::waitForIdle();
    EXPECT_THAT(board->myDrawView()->myLines(), IsEmpty());
    // The undo button takes alice's line from her own board and sends 4, so that bob's copy loses
    // it too.
    EXPECT_EQ(bobSpy->packets().back(), "4:0,0;5:1,0;");

    // bob clears: both of alice's boards empty and she answers 7 in her next packet.
    board->onPointCollected_type({0, 0}, 1);
    bobSends(session, "1:0.500,0.500;5:3,0;");
    bobSends(session, "6:0,0;5:4,0;");
    EXPECT_THAT(board->myDrawView()->myLines(), IsEmpty());
    EXPECT_THAT(board->peerDrawView()->myLines(), IsEmpty());
    driver.advanceClock(0.06);
    testing::waitForIdle();
    EXPECT_EQ(bobSpy->packets().back(), "1:0.000,0.000;7:0,0;5:2,0;");

    // alice clears: her boards empty at once and 6 goes out.
    bobSends(session, "1:0.500,0.500;5:5,0;");
    driver.tap("清除");
    driver.advanceClock(0.06);
    testing::waitForIdle();
    EXPECT_THAT(board->peerDrawView()->myLines(), IsEmpty());
    EXPECT_EQ(bobSpy->packets().back(), "6:0,0;5:3,0;");

    // The sound button unmutes, and bob hears who did it.
    board->onMuteButtonPressed();
    testing::waitForIdle();
    EXPECT_FALSE(device->rtsService()->isMute());
    // A single entry: the change to unmuted was told to bob, but the muted start was not.
    EXPECT_THAT(bobSpy->controls(), ElementsAre("alice: 打开了声音"));
}

// How an invitation ends without a board: the toast, and how long the screen stays.
TEST_F(KOVAWhiteboardViewControllerTest, FailedInvitationsToastAndCloseAfterTheirDelay) {
    struct Case {
        const char* name;
        const char* peer;
        std::function<void()> event;
        const char* toast;  // none: no toast
        // In seconds. Zero means that the screen has to be closed without the clock moving at all.
        double closeAfter;
        // True when alice's client is expected to call terminate once for the case, even where bob
        // has already refused or left.
        bool terminated;  // by alice
    };
    // Carol is not signed in, so her invitation fails by itself and needs no event. The other
    // cases take the last request bob heard, because the spy keeps those of earlier rounds. In the
    // last two, bob accepts first, so the screen is connected when the session is lost.
    const std::vector<Case> cases = {
        {"offline peer", "carol", [] {}, "对方不在线", 2, false},
        {"rejected", "bob",
         [this] { phone->rtsService()->response(bobSpy->requests().back(), false, nullptr); },
         "对方拒绝了本次请求", 0, true},
        {"no answer", "bob", [this] { driver.advanceClock(40); }, "对方未接受请求", 2, true},
        {"bob left", "bob",
         [this] {
             const auto session = bobSpy->requests().back();
             phone->rtsService()->response(session, true, nullptr);
             testing::waitForIdle();
             phone->rtsService()->terminate(session);
         },
         "对方已离开", 0, true},  // at once: the application is not active here
        {"data lost", "bob",
         [this] {
             const auto session = bobSpy->requests().back();
             phone->rtsService()->response(session, true, nullptr);
             testing::waitForIdle();
             device->rtsService()->dropService(session, ImRtsServiceTypeData, 500);
         },
         nullptr, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call log and the conversation outlive each round, so the case is judged by what it
        // adds to them.
        const auto before = terminatesOnAlice();
        const auto noticesBefore = noticesWith(c.peer).size();
        open(std::nullopt, c.peer);
        c.event();
        testing::waitForIdle();
        if (c.toast) {
            EXPECT_TRUE(shows(c.toast));
        }
        if (c.closeAfter > 0) {
            // Checks both sides of the delay. For 2 seconds the screen must still be open at 1.9
            // and be closed at 2.0.
            driver.advanceClock(c.closeAfter - 0.1);
            testing::waitForIdle();
            EXPECT_TRUE(isOpen());
            driver.advanceClock(0.1);
            testing::waitForIdle();
        }
        EXPECT_FALSE(isOpen());
        board.reset();  // gone: a session this screen ended is not ended again
        testing::waitForIdle();
        EXPECT_EQ(terminatesOnAlice() - before, c.terminated ? 1 : 0);
        const auto notices = noticesWith(c.peer);
        // Bob's cases add a started and an ended notice. For carol no session came about, so the
        // ended notice is the only one.
        ASSERT_EQ(notices.size(), noticesBefore + (std::string(c.peer) == "carol" ? 1 : 2));
        EXPECT_EQ(notices.back(), 1);  // one ended notice
        driver.advanceClock(3);        // the toasts go
        testing::waitForIdle();
    }
}

TEST_F(KOVAWhiteboardViewControllerTest, ClosingByTheSheetEndsTheSessionOnceEvenWhenTheScreenGoes) {
    const auto session = connectToBob();
    driver.tap("关闭");
    testing::waitForIdle();
    // The close button only opens a sheet. The session ends once leaving is confirmed there.
    driver.pressAlertButton("退出");
    testing::waitForIdle();
    EXPECT_FALSE(isOpen());
    EXPECT_THAT(bobSpy->terminated(), ElementsAre(session));
    EXPECT_THAT(noticesWith("bob"), ElementsAre(0, 1));
    // Drops the fixture's reference so that the screen can be destroyed. A second terminate or a
    // second ended notice from that would show in the counts below.
    board.reset();
    testing::waitForIdle();
    EXPECT_EQ(terminatesOnAlice(), 1);
    EXPECT_THAT(noticesWith("bob"), ElementsAre(0, 1));
}

// A screen before it (a call's, a live room's) may have left the light style.
TEST_F(KOVAWhiteboardViewControllerTest, TheStatusBarIsDefaultWhenTheBoardShowsAndWhenItCloses) {
    using Style = ui::Application::StatusBarStyle;
    auto& application = ui::Application::sharedApplication();
    // Set to the other style on purpose, or the default found afterwards would prove nothing.
    application.setStatusBarStyle(Style::LightContent);
    connectToBob();
    EXPECT_EQ(application.statusBarStyle(), Style::Default);

    // Changed again while the board is open, so that the default at the end comes from closing and
    // not from the earlier opening.
    application.setStatusBarStyle(Style::LightContent);
    driver.tap("关闭");
    testing::waitForIdle();
    driver.pressAlertButton("退出");
    testing::waitForIdle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(application.statusBarStyle(), Style::Default);
}

TEST_F(KOVAWhiteboardViewControllerTest, ASessionAnsweredOnAnotherDeviceIsNeverEndedHere) {
    // A second client signed in as alice, so bob's invitation can be answered away from the screen
    // under test.
    const auto tablet = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*tablet, "alice"));
    const auto session = phone->rtsService()->request("alice", ImRtsServiceTypeData, {}, nullptr);
    testing::waitForIdle();
    // Opened with the id of bob's request, as the invited side, which offers to accept.
    open(session, "bob");
    EXPECT_TRUE(shows("接受"));
    EXPECT_TRUE(shows("对方发起白板演示"));

    tablet->rtsService()->response(session, true, nullptr);
    testing::waitForIdle();
    EXPECT_TRUE(shows("已在其他端接受"));
    // With this off, neither the delayed close nor the screen's destruction may end a session that
    // now runs on the other client.
    EXPECT_FALSE(board->needTerminateRTS());
    driver.advanceClock(2);
    testing::waitForIdle();
    EXPECT_FALSE(isOpen());
    board.reset();
    testing::waitForIdle();
    EXPECT_EQ(terminatesOnAlice(), 0);
    // Bob has heard of no end either, so his session with the other client goes on.
    EXPECT_THAT(bobSpy->terminated(), IsEmpty());
}

}  // namespace
}  // namespace parlivo
