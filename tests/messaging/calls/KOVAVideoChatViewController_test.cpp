// The video call screen and the switch between audio and video, between alice (this device)
// and bob (the second phone).
#include "messaging/calls/KOVAVideoChatViewController.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/calls/KOVAGLView.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
#include "platform/media/CameraPermission.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/RecordPermission.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerTransition.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/screens/SnapshotMatchers.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::ShowsText;

// The call screen pushed over a chat-like screen, so that a wrong pop or a lost place in the
// stack would show; the application in the foreground.
class KOVAVideoChatTest : public testing::MessagingScreenTest {
  protected:
    // The application is launched and brought to the foreground with a bare delegate, and
    // appDelegate() is put in afterwards, so those two calls do not run with the real delegate in
    // place. Keep the base SetUp first: the members used further down, such as the driver, the two
    // devices and appDelegate(), come from it.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        auto& application = ui::Application::sharedApplication();
        application.launch(std::make_shared<ui::ApplicationDelegate>());
        application.enterForeground();
        application.setDelegate(appDelegate());
        // Both permissions are granted before a screen is shown, so no test here has to answer a
        // permission question before its call can go on.
        RecordPermission::shared().setAnswer(true);
        CameraPermission::shared().setStatus(CameraPermission::Status::Authorized);
        // The stack starts as root, then `beneath`. A call screen pushed later is the third entry,
        // so hanging up must uncover `beneath`; popping one screen too many would show the root
        // instead.
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        beneath = std::make_shared<ui::ViewController>();
        stack->pushViewController_animated(beneath, false);
        testing::waitForIdle();
    }
    // The application object is shared between tests, and one test finishes in the background. It
    // is put back in the foreground before the base class takes the fixture down, so that state
    // does not leak into the next test.
    void TearDown() override {
        ui::Application::sharedApplication().enterForeground();
        MessagingScreenTest::TearDown();
    }

    // Moving the clock makes timers due, and waiting for idle lets the work they start finish, so
    // an assertion right after advance() sees the result of the last tick.
    void advance(double seconds) {
        driver.advanceClock(seconds);
        testing::waitForIdle();
    }
    // alice calls bob with the screen given and bob answers: the call connected.
    template <class Screen>
    std::shared_ptr<Screen> callBobWith() {
        // The order matters. Pushing the screen starts the dialing, the 3 seconds let the call be
        // placed, and only then does bob have a current call id to answer with. The duration
        // counts from bob's answer, so these 3 seconds are not part of it.
        auto screen = KOVANetChatViewController::initWithCallee<Screen>("bob");
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
        advance(3);
        phone->netCallService()->response(bobsCall(), true, {}, nullptr);
        testing::waitForIdle();
        return screen;
    }
    // The id as bob's own service knows it. It is read afresh at each use, because a test may
    // place several calls one after another.
    std::uint64_t bobsCall() const { return phone->netCallService()->currentCallId(); }
    // The signals as these tests use them: 3 camera on, 4 camera off, 5 asks for video, 6 accepts,
    // 7 refuses, 8 falls back to audio, and 13 and 14 mark the start and end of a recording. They
    // go out through bob's service, so they do not show up in controlsSent(), which reads alice's
    // log.
    void bobSends(int control) {
        phone->netCallService()->control(bobsCall(), control);
        testing::waitForIdle();
    }
    // bob's camera, in the foreground: a flat grey picture.
    void bobsCameraTakes(int pictures = 1) {
        // The loop settles after each picture instead of after the whole batch, so each one is
        // handled by itself and a test can expect the drawn count to rise by exactly `pictures`.
        for (int i = 0; i < pictures; ++i) {
            phone->netCallService()->captureFrame(ImVideoFrame::flat(64, 48, 128, 128, 128));
            testing::waitForIdle();
        }
    }
    // The control signals alice's device sent since `from` calls of its call service, in order.
    std::vector<int> controlsSent(std::size_t from = 0) const {
        // An entry is searched for "control(" and the number is read after the first ", " that
        // follows, that is, the second argument: "control(12, 4)" gives 4, since stoi stops at the
        // bracket. Other entries are skipped. `from` is a log size noted earlier, which leaves out
        // signals of previous steps or calls.
        std::vector<int> sent;
        const auto calls = device->netCallService()->callLog().calls();
        for (auto entry = calls.begin() + std::ptrdiff_t(from); entry < calls.end(); ++entry) {
            const auto& call = *entry;
            const auto at = call.find("control(");
            if (at != std::string::npos) {
                sent.push_back(std::stoi(call.substr(call.find(", ", at) + 2)));
            }
        }
        return sent;
    }
    // A substring search through the whole log, so a caller may give just the beginning of a call
    // and leave out its last arguments. It does not tell when the call was made or how often.
    bool logged(const std::string& call) const {
        const auto calls = device->netCallService()->callLog().calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& entry) { return entry.find(call) != std::string::npos; });
    }
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        // Callers compare the result with nullptr before using it, which is how a top screen of
        // another class is reported.
        return topScreen<Screen>(stack);
    }
    // The call screen stands where the one it replaced stood: over the chat, nothing else.
    void expectInPlaceOfTheCallScreen(const std::shared_ptr<ui::ViewController>& screen) const {
        // The first entry is compared with itself, so it matches whatever it is. What the check
        // pins down is the length of three, `beneath` in the middle and `screen` on top: a switch
        // that pushed over the old call screen would leave four entries and fail.
        EXPECT_THAT(stack->viewControllers(), ElementsAre(stack->viewControllers().front(), beneath, screen));
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ui::ViewController> beneath;
};

TEST_F(KOVAVideoChatTest, AVideoCallGoesFromDialingToConnectedWithItsOwnControls) {
    auto screen = KOVANetChatViewController::initWithCallee<KOVAVideoChatViewController>("bob");
    stack->pushViewController_animated(screen, false);
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("正在呼叫，请稍候..."));
    EXPECT_TRUE(driver.exists("挂断"));
    // While dialing, hanging up is the one control offered. The in-call controls and the two for
    // answering are looked for by name, so showing the connected or the incoming interface too
    // early fails here.
    for (const char* control : {"静音", "切换摄像头", "关闭摄像头", "语音模式", "接听", "拒绝"}) {
        EXPECT_FALSE(driver.exists(control)) << control;
    }
    advance(3);
    EXPECT_TRUE(logged("start(2, 音视频请求扩展信息, 视频聊天请求"));

    phone->netCallService()->response(bobsCall(), true, {}, nullptr);
    testing::waitForIdle();
    for (const char* control : {"静音", "切换摄像头", "关闭摄像头", "语音模式", "挂断"}) {
        EXPECT_TRUE(driver.exists(control)) << control;
    }
    EXPECT_FALSE(driver.exists("正在呼叫，请稍候..."));
    // 65 seconds after the answer is one minute and five seconds, hence "01:05". The 3 seconds of
    // dialing before it would have given "01:08" had they been counted.
    advance(65);
    EXPECT_EQ(screen->durationLabel()->text(), "01:05");

    driver.tap("静音");
    // Muting has to reach two places: the service, which holds the state of the running call, and
    // the call info, which is handed on when the screen changes between audio and video.
    EXPECT_TRUE(device->netCallService()->isMute());
    EXPECT_TRUE(screen->callInfo()->isMute);
    // Each tap flips the service's camera between 0 and 1, so two taps end where they began. The
    // second one shows that the button toggles and does not merely set 1.
    driver.tap("切换摄像头");
    EXPECT_EQ(device->netCallService()->camera(), 1);
    driver.tap("切换摄像头");
    EXPECT_EQ(device->netCallService()->camera(), 0);

    driver.tap("挂断");
    EXPECT_EQ(stack->topViewController(), beneath);
}

TEST_F(KOVAVideoChatTest, AnIncomingVideoCallIsAnsweredFromItsOwnInterface) {
    // Bob has to start the call before the screen is made, because the screen is built from the id
    // of a call that already exists.
    phone->netCallService()->start({"alice"}, ImNetCallTypeVideo, {}, nullptr);
    testing::waitForIdle();
    auto screen =
        KOVANetChatViewController::initWithCaller_callId<KOVAVideoChatViewController>("bob", bobsCall());
    stack->pushViewController_animated(screen, false);
    testing::waitForIdle();
    // The initializer gets a caller and an id but no type, so the video type must come from the
    // kind of screen that was made.
    EXPECT_EQ(screen->callInfo()->callType, ImNetCallTypeVideo);
    EXPECT_THAT(driver.snapshot(), ::testing::Not(ShowsText("挂断")));
    EXPECT_TRUE(driver.exists("接听") && driver.exists("拒绝"));
    EXPECT_TRUE(driver.existsContaining("的来电"));

    driver.tap("接听");
    // Answering swaps the interface: the in-call controls appear, and the answer button and the
    // caller's line must both be gone, not just covered by the new ones.
    testing::waitForIdle();
    EXPECT_TRUE(driver.exists("语音模式"));
    EXPECT_FALSE(driver.exists("接听"));
    EXPECT_FALSE(driver.existsContaining("的来电"));
}

TEST_F(KOVAVideoChatTest, TheSwitchToVideoAskedByEitherSideIsRefusedOrTakesTheCallIntoAVideoScreen) {
    const auto audio = callBobWith<KOVAAudioChatViewController>();
    // Kept to compare by identity later: each switch must hand over this very call object, not a
    // copy with the same id.
    const auto call = audio->callInfo();

    // alice asks; bob refuses, then accepts.
    driver.tap("视频模式");
    EXPECT_THAT(driver.snapshot(), ShowsText("已发送转换请求，请等待对方应答..."));
    bobSends(7);
    EXPECT_THAT(driver.snapshot(), ShowsText("对方拒绝切换到视频模式"));
    EXPECT_EQ(stack->topViewController(), audio);
    // A fall-back signal means nothing to an audio call, nor an acceptance from another call.
    bobSends(8);
    // Handed straight to the screen, because bob's service can be given the id of his current call
    // but this signal must carry a foreign one. Without the id check, the 6 would open a video
    // screen for a request that was already refused.
    audio->onControl(call->callID + 1, "bob", 6);
    testing::waitForIdle();
    EXPECT_EQ(stack->topViewController(), audio);
    advance(2.1);

    // bob asks; alice refuses.
    bobSends(5);
    EXPECT_EQ(alertMessage(), "对方请求切换为视频模式");
    EXPECT_THAT(alertButtons(), ElementsAre("拒绝", "接受"));
    driver.pressAlertButton("拒绝");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("已拒绝"));
    EXPECT_EQ(stack->topViewController(), audio);
    // Alice's side alone: 5 is her own request from the start and 7 her refusal just now. Bob's 7,
    // 8 and 5 are in his log, not in this one.
    EXPECT_THAT(controlsSent(), ElementsAre(5, 7));
    advance(2.1);

    // bob asks again; alice accepts and carries the same call on in video.
    bobSends(5);
    driver.pressAlertButton("接受");
    testing::waitForIdle();
    EXPECT_THAT(controlsSent(), ElementsAre(5, 7, 6));
    const auto video = top<KOVAVideoChatViewController>();
    ASSERT_NE(video, nullptr);
    expectInPlaceOfTheCallScreen(video);
    EXPECT_EQ(video->callInfo(), call);
    EXPECT_EQ(call->callType, ImNetCallTypeAudio);  // the call keeps the type it was placed with
    // After the switch the two types disagree on purpose: the call info still says audio while the
    // service runs video. Code that needs the current mode has to ask the service.
    EXPECT_EQ(device->netCallService()->callType(), ImNetCallTypeVideo);
    EXPECT_THAT(ui::layerTransitions(stack->view()->layer()),
                ::testing::Contains(ui::LayerTransition{"flip", "fromRight", 0.75, "easeInEaseOut"}));
    EXPECT_TRUE(driver.exists("语音模式"));  // straight into the call, its ticker running
    advance(61.5);                           // the last tick between 65 and 66 s after bob answered
    // The clock has moved 2.1 + 2.1 + 61.5 = 65.7 seconds since bob answered, and whole seconds
    // are shown. Had the new screen begun its own count at the switch, this would read "01:01".
    EXPECT_EQ(video->durationLabel()->text(), "01:05");
    // bob's video screen has followed: his pictures reach alice's.
    phone->netCallService()->switchType(ImNetCallTypeVideo);
    ASSERT_NE(video->remoteGLView(), nullptr);
    // A fresh GL view may have drawn something already, its empty first picture for one, so the
    // test counts the increase and not the total.
    const int drawn = video->remoteGLView()->drawnFrameCount();
    bobsCameraTakes(3);
    EXPECT_EQ(video->remoteGLView()->drawnFrameCount(), drawn + 3);

    // And alice's own question, accepted by bob.
    driver.tap("语音模式");
    // Falling back to audio needs no consent: the audio screen is on top right after the tap, with
    // no signal from bob in between. Going to video does need his 6, as the next lines show.
    const auto audioAgain = top<KOVAAudioChatViewController>();
    ASSERT_NE(audioAgain, nullptr);
    driver.tap("视频模式");
    bobSends(6);
    const auto videoAgain = top<KOVAVideoChatViewController>();
    ASSERT_NE(videoAgain, nullptr);
    expectInPlaceOfTheCallScreen(videoAgain);
    EXPECT_EQ(videoAgain->callInfo(), call);
}

TEST_F(KOVAVideoChatTest, TheFallBackToAudioKeepsTheCallWithItsFlagsCleared) {
    struct Case {
        const char* what;
        std::function<void()> fallBack;
        std::vector<int> sent;  // after the camera went off, on and off again
    };
    // Both cases share the 4, 3, 4 of the three camera taps. When alice falls back she also sends
    // 8; when bob does, her device must follow without sending 8 back, or the two sides would
    // answer each other's signal.
    const std::vector<Case> cases{
        {"alice falls back", [this] { driver.tap("语音模式"); }, {4, 3, 4, 8}},
        {"bob falls back", [this] { bobSends(8); }, {4, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps growing through both cases, so each case notes where its own part begins.
        const auto logStart = device->netCallService()->callLog().calls().size();
        const auto video = callBobWith<KOVAVideoChatViewController>();
        const auto call = video->callInfo();
        driver.tap("静音");
        driver.tap("切换摄像头");
        // Three taps are an odd number, so the camera ends up off. Together with mute this gives
        // two flags that are really set, and the check after the fall-back can then tell cleared
        // flags from flags that were never touched.
        driver.tap("关闭摄像头");
        driver.tap("关闭摄像头");
        driver.tap("关闭摄像头");
        EXPECT_TRUE(call->isMute && call->disableCammera);
        c.fallBack();
        testing::waitForIdle();

        const auto audio = top<KOVAAudioChatViewController>();
        ASSERT_NE(audio, nullptr);
        expectInPlaceOfTheCallScreen(audio);
        EXPECT_EQ(audio->callInfo(), call);
        EXPECT_FALSE(call->isMute || call->useSpeaker || call->disableCammera);
        // The id must still match bob's, which shows that the fall-back kept the connection and
        // did not hang up and dial again.
        EXPECT_EQ(call->callID, bobsCall());
        EXPECT_EQ(device->netCallService()->callType(), ImNetCallTypeAudio);
        EXPECT_THAT(controlsSent(logStart), ::testing::ElementsAreArray(c.sent));
        EXPECT_FALSE(driver.existsContaining("对方"));  // no toast for a fall-back
        EXPECT_TRUE(driver.exists("静音"));
        advance(1);  // the call's ticker runs on
        // One second since the answer and the clock was not moved before that, so the first tick
        // on the audio screen shows "00:01".
        EXPECT_EQ(audio->durationLabel()->text(), "00:01");

        // Back to video: the flags set on the audio screen start cleared there too.
        driver.tap("静音");
        driver.tap("免提");
        driver.tap("视频模式");
        bobSends(6);
        const auto videoAgain = top<KOVAVideoChatViewController>();
        ASSERT_NE(videoAgain, nullptr);
        EXPECT_FALSE(call->isMute || call->useSpeaker || call->disableCammera);
        // The first video screen had switched its camera once, which takes it from 0 to 1. The new
        // screen must start at 0 again and not inherit that choice.
        EXPECT_EQ(videoAgain->cameraType(), 0);

        // Hanging up ends this call, so the next case can place a new one from the same stack;
        // waiting for idle lets the ending finish first.
        driver.tap("挂断");
        EXPECT_EQ(stack->topViewController(), beneath);
        testing::waitForIdle();
    }
}

TEST_F(KOVAVideoChatTest, TheCameraSwitchedOffTwiceSendsFourThenThreeAndPutsThePreviewBack) {
    const auto video = callBobWith<KOVAVideoChatViewController>();
    // Holding the layer here keeps it alive while it is out of the view. The test can then require
    // that the same layer is put back, not a new one made in its place.
    const auto preview = video->localVideoLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->superlayer().get(), &video->localView()->layer());

    driver.tap("关闭摄像头");
    EXPECT_TRUE(device->netCallService()->isCameraDisabled());
    EXPECT_EQ(preview->superlayer(), nullptr);
    EXPECT_TRUE(driver.find<ui::Button>("关闭摄像头")->isSelected());
    // While the camera is disabled the service refuses a picture and returns false, so nothing is
    // sent even if the camera still delivers.
    EXPECT_FALSE(device->netCallService()->captureFrame(ImVideoFrame::flat(8, 8, 0, 0, 0)));

    driver.tap("关闭摄像头");
    EXPECT_FALSE(device->netCallService()->isCameraDisabled());
    EXPECT_EQ(preview->superlayer().get(), &video->localView()->layer());
    EXPECT_FALSE(driver.find<ui::Button>("关闭摄像头")->isSelected());
    EXPECT_THAT(controlsSent(), ElementsAre(4, 3));
}

TEST_F(KOVAVideoChatTest, ThePeersPicturesAreDroppedWhileItsCameraIsOff) {
    const auto video = callBobWith<KOVAVideoChatViewController>();
    const auto glView = video->remoteGLView();
    ASSERT_NE(glView, nullptr);
    const int drawn = glView->drawnFrameCount();
    bobsCameraTakes(2);
    EXPECT_EQ(glView->drawnFrameCount(), drawn + 2);

    // The camera of another call going off changes nothing here.
    video->onControl(video->callInfo()->callID + 1, "bob", 4);
    testing::waitForIdle();
    EXPECT_FALSE(video->oppositeCloseVideo());
    EXPECT_EQ(video->remoteView()->image(), nullptr);
    EXPECT_EQ(glView->drawnFrameCount(), drawn + 2);

    // Just the signal is sent; nothing turns off the camera in bob's service. His later pictures
    // are therefore still taken, and it is alice's screen that has to drop them.
    bobSends(4);
    EXPECT_THAT(driver.snapshot(), ShowsText("对方关闭了摄像头"));
    EXPECT_TRUE(video->oppositeCloseVideo());
    EXPECT_EQ(video->remoteView()->image()->name(), "netcall_bkg.jpg");
    // The baseline is taken again after the signal, because clearing the view may itself count as
    // drawing. From here three dropped pictures must add nothing, and after signal 3 two new ones
    // must add exactly two.
    const int cleared = glView->drawnFrameCount();
    bobsCameraTakes(3);
    EXPECT_EQ(glView->drawnFrameCount(), cleared);

    bobSends(3);
    EXPECT_THAT(driver.snapshot(), ShowsText("对方开启了摄像头"));
    bobsCameraTakes(2);
    EXPECT_EQ(glView->drawnFrameCount(), cleared + 2);
}

TEST_F(KOVAVideoChatTest, InTheBackgroundNoGLViewIsMadeUntilAPictureArrivesAfterActivation) {
    auto& application = ui::Application::sharedApplication();
    // The application goes to the background before the call screen exists, so the screen is
    // loaded, connected and sent pictures without being allowed a GL view at any of those points.
    application.enterBackground();
    const auto video = callBobWith<KOVAVideoChatViewController>();
    EXPECT_EQ(video->remoteGLView(), nullptr);
    bobsCameraTakes(2);
    EXPECT_EQ(video->remoteGLView(), nullptr);

    application.enterForeground();
    testing::waitForIdle();
    // Becoming active does not create the view by itself; that waits for a picture.
    EXPECT_EQ(video->remoteGLView(), nullptr);
    // The first picture asks for the view on the main thread and is dropped; the next is drawn.
    bobsCameraTakes();
    const auto glView = video->remoteGLView();
    ASSERT_NE(glView, nullptr);
    EXPECT_TRUE(glView->isSetUp());
    EXPECT_EQ(glView->superview().get(), video->remoteView().get());
    EXPECT_EQ(glView->drawnFrameCount(), 1);  // its own empty first picture only
    bobsCameraTakes();
    EXPECT_EQ(glView->drawnFrameCount(), 2);

    // Pictures in the background again are dropped before the renderer.
    application.enterBackground();
    bobsCameraTakes(2);
    EXPECT_EQ(glView->drawnFrameCount(), 2);
    // No draw attempt failed to get the lock, so the unchanged count of 2 means the background
    // pictures were held back and not that drawing was tried and lost.
    EXPECT_EQ(glView->tryLockErrorCount(), 0);
}

TEST_F(KOVAVideoChatTest, TheQualityViewShowsEachLevelsImageAndText) {
    struct Case {
        int level;
        const char* text;
    };
    auto view = KOVAVideoChatNetStatusView::create({0, 0, 200, 40});
    // Nothing is shown until a first level is reported, so an unknown quality is not presented as
    // a good one.
    EXPECT_TRUE(view->statusImageView()->isHidden() && view->statusLabel()->isHidden());
    for (const auto& c : {Case{0, "网络通畅:"}, Case{1, "网络正常:"}, Case{2, "网络一般:"},
                          Case{3, "网络较差:"}, Case{4, ""}}) {
        SCOPED_TRACE(c.level);
        view->refreshWithNetState(c.level);
        // Image and text change with each level, so the layout has to run before the frames are
        // read. In the 200 × 40 view the image ends at the right edge, 200, the label starts at 0,
        // and both are centred at 40 / 2 = 20.
        view->layoutIfNeeded();
        EXPECT_FALSE(view->statusImageView()->isHidden() || view->statusLabel()->isHidden());
        EXPECT_EQ(view->statusImageView()->image()->name(), "netstat_" + std::to_string(c.level));
        EXPECT_EQ(view->statusLabel()->text(), c.text);
        const auto image = view->statusImageView()->frame();
        const auto label = view->statusLabel()->frame();
        EXPECT_DOUBLE_EQ(image.maxX(), 200);
        EXPECT_DOUBLE_EQ(image.midY(), 20);
        EXPECT_DOUBLE_EQ(label.midY(), 20);
        EXPECT_DOUBLE_EQ(label.minX(), 0);
    }

    // Both call screens follow the connection's quality.
    device->netCallService()->setNetStatus(1);
    const auto video = callBobWith<KOVAVideoChatViewController>();
    EXPECT_EQ(video->netStatusView()->statusLabel()->text(), "网络正常:");
    device->netCallService()->setNetStatus(3);
    testing::waitForIdle();
    EXPECT_EQ(video->netStatusView()->statusLabel()->text(), "网络较差:");
    driver.tap("语音模式");
    const auto audio = top<KOVAAudioChatViewController>();
    ASSERT_NE(audio, nullptr);
    // No new report comes between the switch and this line: the audio screen must show the current
    // level as soon as it appears, not wait for the next change.
    EXPECT_EQ(audio->netStatusView()->statusLabel()->text(), "网络较差:");
    device->netCallService()->setNetStatus(0);
    testing::waitForIdle();
    EXPECT_EQ(audio->netStatusView()->statusLabel()->text(), "网络通畅:");
}

TEST_F(KOVAVideoChatTest, TheRecordButtonOfTheCallRecordsVoiceAndPictureAndTellsThePeer) {
    auto screen = KOVANetChatViewController::initWithCallee<KOVAVideoChatViewController>("bob");
    stack->pushViewController_animated(screen, false);
    testing::waitForIdle();
    EXPECT_FALSE(driver.exists("录制")) << "no recording before the call connects";
    advance(3);
    phone->netCallService()->response(bobsCall(), true, {}, nullptr);
    testing::waitForIdle();
    // Noted after the call has connected, so that the signals compared below belong to the
    // recording alone.
    const auto logStart = device->netCallService()->callLog().calls().size();

    driver.tap("录制");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("仅录制你的声音和图像"));
    EXPECT_TRUE(screen->callInfo()->localRecording);
    EXPECT_TRUE(screen->localRecordBtn()->isSelected());
    EXPECT_THAT(driver.snapshot(), ShowsText("录制中"));
    advance(3.1);

    // The record button changes its title while it runs, so the driver finds it under a different
    // name to stop it. `localRecordBtn()` follows with its selected state.
    driver.tap("结束录制");
    testing::waitForIdle();
    EXPECT_FALSE(screen->callInfo()->localRecording);
    EXPECT_FALSE(screen->localRecordBtn()->isSelected());
    EXPECT_TRUE(screen->localRecordingView()->isHidden());
    EXPECT_THAT(controlsSent(logStart), ElementsAre(13, 14));
    // One start and one stop must leave exactly one file in the library, and the closing message
    // tells the user that it was saved there.
    EXPECT_EQ(PhotoLibrary::shared().savedVideos().size(), 1u);
    EXPECT_THAT(driver.snapshot(), ShowsText("录制已结束\n录制文件已保存至系统相册"));
}

// Off until the replaced video screen stops answering the recording notices: it sends 14 a second time.
TEST_F(KOVAVideoChatTest, ARecordingRunningAcrossTheSwitchToAudioStaysShownAndStopsThere) {
    const auto video = callBobWith<KOVAVideoChatViewController>();
    const auto logStart = device->netCallService()->callLog().calls().size();
    driver.tap("录制");
    testing::waitForIdle();
    advance(3.1);
    driver.tap("语音模式");
    testing::waitForIdle();

    const auto audio = top<KOVAAudioChatViewController>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->localRecordBtn()->isSelected());
    EXPECT_FALSE(audio->localRecordingView()->isHidden());
    EXPECT_TRUE(audio->lowMemoryView()->isHidden());
    driver.tap("结束录制");
    testing::waitForIdle();
    EXPECT_FALSE(audio->callInfo()->localRecording);
    EXPECT_THAT(controlsSent(logStart), ElementsAre(13, 8, 14));
}

}  // namespace
}  // namespace parlivo
