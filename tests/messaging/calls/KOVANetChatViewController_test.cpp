/*
 * Drives the call screen through whole calls between two simulated phones: placing, ringing,
 * answering, refusing, hanging up and recording. The fixture pushes the screen onto a navigation
 * stack, moves a test clock by hand and lets pending work settle before it checks anything. What
 * the user would see is read from the driver's snapshot, what the services were asked to do from
 * their call logs, and closing from which controller is on top of the stack. The recording fixture
 * builds on the first one with a call already connected and an observer on the peer's side.
 */
#include "messaging/calls/KOVANetChatViewController.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/DiskSpace.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImLocalService.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/CameraPermission.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/RecordPermission.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/screens/SnapshotMatchers.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::ShowsText;
using testing::ShowsTextContaining;

// alice (this device) and bob (the second phone) on the phone to each other; the call screen
// pushed over a chat-like screen, so that a wrong pop would show.
class KOVANetChatViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // Both permissions are granted up front so that calls get past the checks; the permission
        // test overrides them for each case.
        RecordPermission::shared().setAnswer(true);
        CameraPermission::shared().setStatus(CameraPermission::Status::Authorized);
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        beneath = std::make_shared<ui::ViewController>();
        // The stack is two deep under the call: one pop shows this screen, while a second,
        // mistaken pop would uncover the root.
        stack->pushViewController_animated(beneath, false);
        testing::waitForIdle();
        // Cleared last, so that the tones a test reads start with those of its own call.
        AudioPlayer::callLog().clear();
    }

    void advance(double seconds) {
        // Timers that fall due may post further work, so the wait after the clock moves is needed
        // before any check.
        driver.advanceClock(seconds);
        testing::waitForIdle();
    }
    void open(std::shared_ptr<KOVANetChatViewController> call) {
        // The member keeps the screen alive after it is popped, which lets tests look at its
        // state, or send it late signals, once it has closed.
        screen = std::move(call);
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
    }
    // alice calls bob; the request goes out 3 s after the screen starts.
    void callBob() {
        open(KOVANetChatViewController::initWithCallee<KOVAAudioChatViewController>("bob"));
        advance(3);
    }
    // bob calls alice; her screen is made as the incoming-call router makes it.
    void bobCalls() {
        phone->netCallService()->start({"alice"}, ImNetCallTypeAudio, {}, nullptr);
        // The call must exist on bob's side before its id is read for alice's screen.
        testing::waitForIdle();
        open(
            KOVANetChatViewController::initWithCaller_callId<KOVAAudioChatViewController>("bob", bobsCall()));
    }
    // The id is 0 while bob's phone has no call, which tests use to show that no request reached
    // him.
    std::uint64_t bobsCall() const { return phone->netCallService()->currentCallId(); }
    bool onCallScreen() const { return stack->topViewController() == screen; }

    // The tones played so far, by name, in order.
    static std::vector<std::string> tones() {
        std::vector<std::string> names;
        for (const auto& call : AudioPlayer::callLog().calls()) {
            if (call.rfind("AudioPlayer.play(", 0) == 0) {
                // Cuts the file name out of the logged path: in "AudioPlayer.play(/x/ring.aac)"
                // the name starts at 20, and 29 − 20 − 5 leaves the four letters of "ring".
                // Entries for anything but play are skipped.
                const auto start = call.rfind('/') + 1;
                names.push_back(call.substr(start, call.size() - start - std::string(".aac)").size()));
            }
        }
        return names;
    }
    static bool logged(const ImNetCallService& service, const std::string& call) {
        const auto calls = service.callLog().calls();
        // A match anywhere in an entry is enough, so callers may leave off the trailing arguments.
        // A short text matches more: "start" also finds "startLocalRecording(".
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& entry) { return entry.find(call) != std::string::npos; });
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ui::ViewController> beneath;
    std::shared_ptr<KOVANetChatViewController> screen;
};

TEST_F(KOVANetChatViewControllerTest, ACallRingsIsAnsweredCountsItsTimeAndClosesOnThePeersHangUp) {
    open(KOVANetChatViewController::initWithCallee<KOVAAudioChatViewController>("bob"));
    // The screen and its first tone come at once, before the request has gone out.
    EXPECT_THAT(driver.snapshot(), ShowsText("正在呼叫，请稍候..."));
    EXPECT_THAT(tones(), ElementsAre("video_connect_chat_tip_sender"));
    advance(3);
    ASSERT_NE(bobsCall(), 0u);
    EXPECT_EQ(screen->callInfo()->callID, bobsCall());
    EXPECT_TRUE(logged(*device->netCallService(),
                       "start(1, 音视频请求扩展信息, 网络通话请求, video_chat_tip_receiver.aac"));

    // bob's device rings before the 10-s fallback, which then changes nothing.
    phone->netCallService()->control(bobsCall(), 12);
    testing::waitForIdle();
    EXPECT_THAT(tones(), ElementsAre("video_connect_chat_tip_sender", "video_chat_tip_sender"));
    EXPECT_THAT(*screen->chatRoom(), ElementsAre("alice"));
    // Passes the moment at which the fallback would have started the ringing tone; a third tone
    // here would mean it rang twice.
    advance(10);
    EXPECT_EQ(tones().size(), 2u);

    phone->netCallService()->response(bobsCall(), true, {}, nullptr);
    testing::waitForIdle();
    EXPECT_THAT(*screen->chatRoom(), ElementsAre("alice", "bob"));
    EXPECT_THAT(driver.snapshot(), ShowsText("静音"));
    driver.tap("静音");
    driver.tap("免提");
    EXPECT_TRUE(device->netCallService()->isMute());
    EXPECT_TRUE(device->netCallService()->isSpeaker());
    // Both switches must reach the service and the call's own record, which are separate states.
    EXPECT_TRUE(screen->callInfo()->isMute && screen->callInfo()->useSpeaker);
    advance(40);  // the no-answer watch finds two in the call
    ASSERT_TRUE(onCallScreen());

    // Together with the 40 s above this makes 4503 s since the answer, shown as 75:03: the minutes
    // run past 60 instead of turning into hours.
    advance(75 * 60 + 3 - 40);  // connected when bob answered
    EXPECT_EQ(std::dynamic_pointer_cast<KOVAAudioChatViewController>(screen)->durationLabel()->text(),
              "75:03");

    phone->netCallService()->hangup(bobsCall());
    testing::waitForIdle();
    EXPECT_EQ(stack->topViewController(), beneath);
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

TEST_F(KOVANetChatViewControllerTest, AnUnansweredRefusedBusyOrFailedCallClosesWithItsToneAndToast) {
    struct Case {
        const char* what;
        std::function<void()> peer;
        // Seconds from the request to the closing; 0 means that the screen goes as soon as the
        // peer's signal has been handled.
        double closesAfter;
        const char* toast;
        const char* tone;
    };
    // The fallback after 10 s plus 40 s of ringing gives the 50 of the first case. Busy shows no
    // toast to check, only its tone, and closes after 3.5 s.
    const std::vector<Case> cases{
        {"nobody answers: the fallback rings, then 40 s", [] {}, 50, "无人接听", "video_chat_tip_onTimer"},
        {"refused", [this] { phone->netCallService()->response(bobsCall(), false, {}, nullptr); }, 0,
         "对方拒绝接听", "video_chat_tip_HangUp"},
        {"busy", [this] { phone->netCallService()->control(bobsCall(), 9); }, 3.5, nullptr,
         "video_chat_tip_OnCall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioPlayer::callLog().clear();
        callBob();
        c.peer();
        testing::waitForIdle();
        if (c.closesAfter > 0) {
            // Brackets the closing time: for busy the screen must still be there at 3.0 s and be
            // gone at 3.6 s.
            advance(c.closesAfter - 0.5);
            EXPECT_TRUE(onCallScreen());
            advance(0.6);
        }
        EXPECT_EQ(stack->topViewController(), beneath);
        if (c.toast) {
            EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        }
        // Only the last tone is compared, since the cases play different ones before it.
        EXPECT_EQ(tones().back(), c.tone);
        advance(2.1);  // the toast goes
        // Both ends are cleared, because a call left on either phone would carry over into the
        // next case.
        phone->netCallService()->hangup(bobsCall());
        device->netCallService()->hangup(device->netCallService()->currentCallId());
        testing::waitForIdle();
    }

    // Armed before the call, so the failure hits the start request that goes out 3 s into it.
    ImLocalService::shared()->failNextCall("start", 500);
    callBob();
    EXPECT_THAT(driver.snapshot(), ShowsText("连接失败"));
    EXPECT_EQ(stack->topViewController(), beneath);
}

TEST_F(KOVANetChatViewControllerTest, AHangUpInTheFirstThreeSecondsPlacesNoCall) {
    open(KOVANetChatViewController::initWithCallee<KOVAAudioChatViewController>("bob"));
    driver.tap("挂断");
    EXPECT_EQ(stack->topViewController(), beneath);
    // No id has been given out yet, so the hang-up goes to the service with 0.
    EXPECT_TRUE(logged(*device->netCallService(), "hangup(0)"));
    // Runs past the moment the request was due, to show that the hang-up cancelled it.
    advance(3);
    EXPECT_FALSE(logged(*device->netCallService(), "start"));
    EXPECT_EQ(bobsCall(), 0u);
}

TEST_F(KOVANetChatViewControllerTest, TheStatusBarIsLightOverTheCallAndDefaultOnceItCloses) {
    using Style = ui::Application::StatusBarStyle;
    auto& application = ui::Application::sharedApplication();
    open(KOVANetChatViewController::initWithCallee<KOVAAudioChatViewController>("bob"));
    EXPECT_EQ(application.statusBarStyle(), Style::LightContent);

    driver.tap("挂断");
    EXPECT_EQ(stack->topViewController(), beneath);
    // The style belongs to the application, not to the screen, so it would stay light if closing
    // did not put it back.
    EXPECT_EQ(application.statusBarStyle(), Style::Default);
}

// The control signals bob's phone hears.
class KOVANetChatRecordingPeerSignals : public ImNetCallObserver {
  public:
    // Only the code is kept, in order of arrival; the call and the sender are dropped.
    void onControl(std::uint64_t, const std::string&, int control) override { controls.push_back(control); }
    std::vector<int> controls;
};

// alice on a connected call with bob, her screen in the call; bob's phone's signals written down.
class KOVANetChatRecordingTest : public KOVANetChatViewControllerTest {
  protected:
    void SetUp() override {
        KOVANetChatViewControllerTest::SetUp();
        // Added before the call is connected, so the exact lists in the tests, which begin with
        // 13, also show that connecting sends bob no control signal.
        phone->netCallService()->addObserver(peer);
        connect();
    }
    // A new call, answered by bob.
    void connect() {
        callBob();
        phone->netCallService()->response(bobsCall(), true, {}, nullptr);
        testing::waitForIdle();
        // The record button on show proves the screen is in its connected state. A failed ASSERT
        // leaves only this helper, and the calling test carries on.
        ASSERT_THAT(driver.snapshot(), ShowsText("录制"));
    }
    // Taps, then lets the service's notices arrive.
    void press(const std::string& title) {
        driver.tap(title);
        testing::waitForIdle();
    }
    ImNetCallService& alicesCalls() const { return *device->netCallService(); }
    bool recordingShown() const {
        return screen->localRecordBtn()->isSelected() && !screen->localRecordingView()->isHidden();
    }
    bool nothingRecordingShown() const {
        // Not the opposite of recordingShown: while the low-space warning is up the recording
        // label is hidden and the warning is not, so both are false.
        return !screen->localRecordBtn()->isSelected() && screen->localRecordingView()->isHidden() &&
               screen->lowMemoryView()->isHidden();
    }
    // Starts a recording on the button; the toast it shows is let go.
    void record() {
        press("录制");
        ASSERT_TRUE(screen->callInfo()->localRecording);
        // Long enough for the start toast to go, so that it cannot be taken for a later one.
        advance(3.1);
    }

    std::shared_ptr<KOVANetChatRecordingPeerSignals> peer =
        std::make_shared<KOVANetChatRecordingPeerSignals>();
};

TEST_F(KOVANetChatRecordingTest, TheButtonStartsAndStopsARecordingThePeerHearsOfAndTheAlbumKeeps) {
    const auto call = screen->callInfo()->callID;
    // The name holds only the call's id, so a second recording in the same call has the same path.
    const auto file =
        Sandbox::current().documentsPath() + "/videochat_record_" + std::to_string(call) + ".mp4";
    press("录制");
    EXPECT_THAT(driver.snapshot(), ShowsText("仅录制你说话的内容"));
    EXPECT_TRUE(logged(alicesCalls(), "startLocalRecording(" + file + ", 0)"));
    EXPECT_TRUE(screen->callInfo()->localRecording);
    EXPECT_TRUE(recordingShown());
    EXPECT_THAT(driver.snapshot(), ShowsText("录制中"));
    // The peer hears 13 when a recording starts and 14 when it ends.
    EXPECT_THAT(peer->controls, ElementsAre(13));
    advance(3.1);
    EXPECT_THAT(driver.snapshot(), ::testing::Not(ShowsText("仅录制你说话的内容")));

    press("结束录制");
    EXPECT_FALSE(screen->callInfo()->localRecording);
    EXPECT_TRUE(nothingRecordingShown());
    EXPECT_THAT(peer->controls, ElementsAre(13, 14));
    ASSERT_EQ(PhotoLibrary::shared().savedVideos().size(), 1u);
    // The contents are compared, as the album holds a copy under a path of its own.
    EXPECT_EQ(fileio::readFile(PhotoLibrary::shared().savedVideos()[0]), fileio::readFile(file));
    EXPECT_TRUE(std::filesystem::exists(file)) << "the recording stays in the documents folder";
    EXPECT_THAT(driver.snapshot(), ShowsText("录制已结束\n录制文件已保存至系统相册"));
    advance(3.1);

    // A failed album write still ends the recording; only the second line of the toast changes, to
    // carry the error code.
    PhotoLibrary::shared().failNextWrite(-3300);
    record();
    press("结束录制");
    EXPECT_THAT(driver.snapshot(), ShowsText("录制已结束\n保存至系统相册失败:-3300"));
}

TEST_F(KOVANetChatRecordingTest, ARefusedStartOrStopChangesNothing) {
    // The failure applies to the next call only, so the recording started further down succeeds.
    ImLocalService::shared()->failNextCall("startLocalRecording", 500);
    press("录制");
    EXPECT_THAT(driver.snapshot(), ShowsText("无法开始录制"));
    EXPECT_FALSE(screen->callInfo()->localRecording);
    EXPECT_TRUE(nothingRecordingShown());
    advance(3.1);

    record();
    ImLocalService::shared()->failNextCall("stopLocalRecording", 500);
    press("结束录制");
    EXPECT_THAT(driver.snapshot(), ShowsText("无法结束录制"));
    // After a refused stop the service is still recording, so the flag and the label have to stay
    // on.
    EXPECT_TRUE(screen->callInfo()->localRecording);
    EXPECT_TRUE(recordingShown());
    EXPECT_THAT(peer->controls, ElementsAre(13)) << "the peer is not told of a stop that did not happen";
    EXPECT_TRUE(PhotoLibrary::shared().savedVideos().empty());
}

TEST_F(KOVANetChatRecordingTest, ARecordingErrorEndsItWithItsReason) {
    // Code 12 has no text of its own and is shown as the bare number.
    const std::vector<std::pair<int, const char*>> reasons{
        {8, "无录音权限"}, {9, "录音初始化失败"}, {10, "录音失效"}, {11, "播放初始化失败"}, {12, "12"}};
    for (const auto& [code, reason] : reasons) {
        SCOPED_TRACE(code);
        // Each round starts a new recording in the same call, which works only if the error before
        // it left the screen's recording state cleared.
        record();
        alicesCalls().failLocalRecording(code);
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText(std::string("录制发生错误: ") + reason));
        EXPECT_FALSE(screen->callInfo()->localRecording);
        EXPECT_TRUE(nothingRecordingShown());
        advance(2.1);
    }
    // None of these codes counts as running out of space, so the flag that changes the closing
    // toast stays off.
    EXPECT_FALSE(screen->recordWillStopForLackSpace());
    EXPECT_TRUE(PhotoLibrary::shared().savedVideos().empty()) << "a failed recording is not saved";
}

TEST_F(KOVANetChatRecordingTest, RunningOutOfSpaceInAnotherCallIsToldWhenThisRecordingIsSaved) {
    record();
    // Code 25 is lack of space, reported here under another call's id. It sets the flag but
    // neither stops this recording nor shows an error; the flag comes out in the toast when the
    // recording is stopped.
    alicesCalls().failLocalRecording(25, screen->callInfo()->callID + 7);
    testing::waitForIdle();
    EXPECT_TRUE(screen->recordWillStopForLackSpace());
    EXPECT_TRUE(screen->callInfo()->localRecording) << "this call's recording runs on";
    EXPECT_TRUE(recordingShown());
    EXPECT_THAT(driver.snapshot(), ::testing::Not(ShowsTextContaining("录制发生错误")));

    press("结束录制");
    EXPECT_THAT(driver.snapshot(), ShowsText("你的手机内存不足，录制已结束\n录制文件已保存至系统相册"));
}

TEST_F(KOVANetChatRecordingTest, LowSpaceIsWarnedBelowTenMebibytesWhileRecording) {
    DiskSpace::shared().setFreeSize(1024);
    // The free space is looked at within each stretch of 10 s, so one step of that length is
    // enough for a change to take effect.
    advance(10);
    EXPECT_TRUE(nothingRecordingShown()) << "no warning without a recording";

    // 10 × 1024 × 1024 = 10485760 is the limit itself and brings no warning; one byte less does.
    DiskSpace::shared().setFreeSize(10485760);
    record();
    advance(10);
    EXPECT_FALSE(screen->localRecordingView()->isHidden());
    EXPECT_TRUE(screen->lowMemoryView()->isHidden()) << "exactly 10 MiB is enough";

    DiskSpace::shared().setFreeSize(10485759);
    advance(10);
    // The warning takes the place of the recording label; the two are not shown together.
    EXPECT_TRUE(screen->localRecordingView()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsText("内存不足"));

    // When the free size cannot be read, the last state stays: here the warning, neither cleared
    // nor raised anew.
    DiskSpace::shared().setFreeSize(std::nullopt);
    advance(10);
    EXPECT_THAT(driver.snapshot(), ShowsText("内存不足")) << "unreadable attributes change nothing";
    EXPECT_TRUE(screen->callInfo()->localRecording) << "the warning does not stop the recording";

    // With room again the warning gives way to the recording label, without a new start.
    DiskSpace::shared().setFreeSize(20 * 1024 * 1024);
    advance(10);
    EXPECT_TRUE(screen->lowMemoryView()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsText("录制中"));
}

TEST_F(KOVANetChatRecordingTest, ThePeersRecordingIsToldForASecond) {
    // The same codes that alice's phone sends are now sent by bob's, and her screen turns them
    // into a toast that is gone after 1.1 s.
    for (const auto& [control, text] :
         std::vector<std::pair<int, const char*>>{{13, "对方开始了本地录制"}, {14, "对方结束了本地录制"}}) {
        phone->netCallService()->control(bobsCall(), control);
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText(text));
        advance(1.1);
        EXPECT_THAT(driver.snapshot(), ::testing::Not(ShowsText(text)));
    }
}

TEST_F(KOVANetChatRecordingTest, AHangUpWhileRecordingClosesTwoSecondsLaterWithTheRecordingSaved) {
    // The endings look up bob's call when they run, not when the table is built, so the second one
    // hangs up the new call.
    const std::vector<std::pair<const char*, std::function<void()>>> endings{
        {"own hang-up", [this] { press("挂断"); }},
        {"the peer's hang-up", [this] { phone->netCallService()->hangup(bobsCall()); }},
    };
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        record();
        end();
        testing::waitForIdle();
        EXPECT_FALSE(screen->callInfo()->localRecording) << "the call's end stopped the recording";
        // Without a recording a hang-up closes the screen at once. Here it stays for 2 s: still on
        // top at 1.9, gone at 2.1.
        advance(1.9);
        EXPECT_TRUE(onCallScreen());
        advance(0.2);
        EXPECT_EQ(stack->topViewController(), beneath);
        // The toast outlasts the call screen and is seen over the one beneath.
        EXPECT_THAT(driver.snapshot(), ShowsText("录制已结束\n录制文件已保存至系统相册"));
        advance(3.1);
        // The ended call cannot be recorded again, so a fresh one is set up; after the last ending
        // it simply stays open.
        connect();
    }
    EXPECT_EQ(PhotoLibrary::shared().savedVideos().size(), 2u);
}

TEST_F(KOVANetChatViewControllerTest, SignalsOfAnotherCallAreIgnoredAndASecondCloseLeavesTheScreenBeneath) {
    callBob();
    phone->netCallService()->response(bobsCall(), true, {}, nullptr);
    testing::waitForIdle();
    const auto call = screen->callInfo()->callID;
    // A late busy signal, hang-up or disconnect of an earlier call must not end this one.
    screen->onControl(call + 1, "bob", 9);
    screen->onHangup(call + 1, "bob");
    screen->onCallStatus(call + 1, ImNetCallStatusDisconnect);
    screen->onResponsedByOther(call + 1, true);
    // A busy signal closes the screen only after 3.5 s, so a check made at once would miss one
    // wrongly accepted.
    advance(4);
    ASSERT_TRUE(onCallScreen());

    driver.tap("挂断");
    // The disconnect of the call just hung up arrives after the screen has gone.
    screen->onCallStatus(call, ImNetCallStatusDisconnect);
    screen->onHangup(call, "bob");
    testing::waitForIdle();
    EXPECT_EQ(stack->topViewController(), beneath);
}

TEST_F(KOVANetChatViewControllerTest, AnIncomingCallIsAnsweredRefusedOrTimesOut) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* answer;
        bool closes;
        const char* shows;
    };
    // The answer is the start of the logged response, and a null text means that nothing is looked
    // for on screen.
    const std::vector<Case> cases{
        {"accepted", [this] { driver.tap("接听"); }, "accept", false, "静音"},
        {"refused", [this] { driver.tap("拒绝"); }, "refuse", true, nullptr},
        {"not answered in 40 s", [this] { advance(40); }, "refuse", true, "接听超时"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bobCalls();
        const auto call = std::to_string(bobsCall());
        EXPECT_THAT(driver.snapshot(), ShowsText("的来电"));
        // Alice's phone reports that it is ringing, the same signal 12 that her own outgoing call
        // waits for.
        EXPECT_TRUE(logged(*device->netCallService(), "control(" + call + ", 12)"));
        EXPECT_EQ(tones().back(), "video_chat_tip_receiver");
        c.act();
        testing::waitForIdle();
        EXPECT_TRUE(logged(*device->netCallService(), "response(" + call + ", " + c.answer));
        EXPECT_EQ(onCallScreen(), !c.closes);
        if (c.shows) {
            EXPECT_THAT(driver.snapshot(), ShowsText(c.shows));
        }
        // For the accepted call this is when the 40 s answer limit would run out, so it must have
        // been called off by the answer.
        advance(40);  // a late answer timer, and the toasts, do nothing more
        EXPECT_EQ(onCallScreen(), !c.closes);
        if (onCallScreen()) {
            driver.tap("挂断");
        }
        // Ends the call on bob's side too, so that the next round gets a new one.
        phone->netCallService()->hangup(bobsCall());
        testing::waitForIdle();
    }
}

TEST_F(KOVANetChatViewControllerTest, RefusedPermissionsRefuseTheIncomingCallAndClose) {
    struct Case {
        bool microphone;
        CameraPermission::Status camera;
        const char* message;
    };
    // One permission fails in each case, so the message shows which check refused. The call is an
    // audio one, and a denied or restricted camera ends it all the same.
    for (const auto& c : {Case{false, CameraPermission::Status::Authorized, "麦克风权限受限,无法聊天"},
                          Case{true, CameraPermission::Status::Denied, "相机权限受限,无法视频聊天"},
                          Case{true, CameraPermission::Status::Restricted, "相机权限受限,无法视频聊天"}}) {
        SCOPED_TRACE(c.message);
        // With the status undetermined, the outcome rests on the answer set next and not on one
        // left from the round before.
        RecordPermission::shared().setStatus(RecordPermission::Status::NotDetermined);
        RecordPermission::shared().setAnswer(c.microphone);
        CameraPermission::shared().setStatus(c.camera);
        bobCalls();
        // Read while the call is still up, since the refusal has to be found in the log under this
        // id afterwards.
        const auto call = std::to_string(bobsCall());
        EXPECT_EQ(alertMessage(), c.message);
        driver.pressAlertButton("确定");
        testing::waitForIdle();
        EXPECT_TRUE(logged(*device->netCallService(), "response(" + call + ", refuse"));
        EXPECT_EQ(stack->topViewController(), beneath);
        phone->netCallService()->hangup(bobsCall());
        testing::waitForIdle();
    }
}

}  // namespace
}  // namespace parlivo
