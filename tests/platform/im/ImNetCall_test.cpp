/*
 * Exercises one-to-one calls between clients that run in the same process: ringing, answering,
 * control signals, hang-up, camera pictures and local recording. Each client gets a recorder that
 * turns its notices into short strings, and the tests compare whole lists of them, so a missing,
 * extra or misplaced notice fails. Requests go out through the clients' call services, or straight
 * to the shared local service where a test needs what a client would not send. Completions and
 * notices are delivered while testing::waitForIdle() runs, so a test waits there before it reads a
 * recorder or a call id set by a completion.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNetCallService.h"
#include "platform/ui/Layer.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::CallRecorder;
using testing::codeOf;

// Writes down the call's notices on the main thread; pictures come on the frame thread and
// are kept apart, under a lock.
class CallNotices : public ImNetCallObserver, public CallRecorder {
  public:
    struct Picture {
        std::shared_ptr<const Data> yuv;
        int width = 0;
        int height = 0;
        std::string user;
        std::thread::id thread;
    };

    std::uint64_t lastCallId = 0;
    // Runs inside onReceive, after the note is written, so a test can act while the call is still
    // being delivered. Left empty, it does nothing.
    std::function<void(std::uint64_t callId)> whenCalled;

    void onReceive(std::uint64_t callId, const std::string& caller, int type,
                   const std::string& extend) override {
        lastCallId = callId;
        // An empty extend still leaves the space before it, so a plain audio call is written as
        // "call from alice type 1 " with a trailing blank. Expected lists must carry that blank.
        note("call from " + caller + " type " + std::to_string(type) + " " + extend);
        if (whenCalled) {
            whenCalled(callId);
        }
    }
    void onControl(std::uint64_t, const std::string& user, int control) override {
        note("control " + std::to_string(control) + " from " + user);
    }
    void onHangup(std::uint64_t, const std::string& user) override { note("hangup by " + user); }
    void onResponse(std::uint64_t, const std::string& callee, bool accepted) override {
        note(std::string(accepted ? "accepted" : "refused") + " by " + callee);
    }
    void onResponsedByOther(std::uint64_t, bool accepted) override {
        note(std::string("answered elsewhere: ") + (accepted ? "accepted" : "refused"));
    }
    void onCallStatus(std::uint64_t, int status) override { note("status " + std::to_string(status)); }
    void onCallNetStatus(std::uint64_t, int status) override { note("net " + std::to_string(status)); }
    void onLocalPreviewReady(const std::shared_ptr<ui::Layer>& layer) override {
        note(layer ? "preview" : "no preview");
    }
    void onLocalRecordStarted(std::uint64_t callId, const std::string& file) override {
        note("record started " + std::to_string(callId) + " " + file);
    }
    void onLocalRecordError(const ImError& error, std::uint64_t callId) override {
        note("record error " + std::to_string(error.code) + " of " + std::to_string(callId));
    }
    void onLocalRecordStopped(std::uint64_t callId, const std::string& file) override {
        note("record stopped " + std::to_string(callId) + " " + file);
    }
    void onRemoteYuvReady(const std::shared_ptr<const Data>& yuv, int width, int height,
                          const std::string& user) override {
        // Pictures bypass note(), because the call list is read and cleared on the main thread
        // without this lock. The thread id is taken here, on the delivering thread, so that a test
        // can compare it later.
        std::lock_guard lock(mutex_);
        pictures_.push_back({yuv, width, height, user, std::this_thread::get_id()});
    }

    std::vector<Picture> pictures() const {
        // Returns a copy made under the lock, so the caller can walk it while the frame thread
        // goes on appending.
        std::lock_guard lock(mutex_);
        return pictures_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Picture> pictures_;
};

// Signs alice in on device and bob on phone, each with its own recorder. The tablet starts empty,
// and a test that needs a third client fills it.
class ImNetCallTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}, {"carol"}});
        // A failed assertion here leaves SetUp at once, and GoogleTest then skips the test body,
        // so no test runs with only one side signed in.
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        device->netCallService()->addObserver(onAlice);
        phone->netCallService()->addObserver(onBob);
    }
    void TearDown() override {
        // The extra client goes before the base class tears down what it set up. Tests that never
        // made a tablet reset a null pointer, which does nothing.
        tablet.reset();
        MessagingServiceTest::TearDown();
    }

    // A second device of bob's, ringing too.
    void signInBobsTablet() {
        tablet = ImClient::create(kImClientTypeComputer);
        // ASSERT_TRUE returns from this helper only, not from the test that called it: after a
        // failed sign-in the test goes on with no observer on the tablet.
        ASSERT_TRUE(signIn(*tablet, "bob"));
        tablet->netCallService()->addObserver(onTablet);
    }

    // Alice calls bob, who answers on his phone.
    std::uint64_t connectedCall(int type) {
        std::uint64_t callId = 0;
        alice().start({"bob"}, type, {}, [&](const auto&, std::uint64_t id) { callId = id; });
        // The id is still 0 until the start completion has run, so the answer below must come
        // after this wait.
        testing::waitForIdle();
        bob().response(callId, true, {}, nullptr);
        testing::waitForIdle();
        // Both lists are emptied once the call is connected, so callers see only what happens
        // afterwards and need not expect the ringing, answer and status notes.
        onAlice->calls.clear();
        onBob->calls.clear();
        return callId;
    }

    // These look the service up afresh on each use, so bob() must not be called once a test has
    // reset phone.
    ImNetCallService& alice() { return *device->netCallService(); }
    ImNetCallService& bob() { return *phone->netCallService(); }

    std::shared_ptr<ImClient> tablet;
    // The fixture holds the recorders itself, so what they heard can still be read after the
    // client they observe is gone.
    std::shared_ptr<CallNotices> onAlice = std::make_shared<CallNotices>();
    std::shared_ptr<CallNotices> onBob = std::make_shared<CallNotices>();
    std::shared_ptr<CallNotices> onTablet = std::make_shared<CallNotices>();
};

using Calls = std::vector<std::string>;

TEST_F(ImNetCallTest, AnAnsweredVideoCallConnectsBothSidesAfterTheStartCompletion) {
    // Bob's device rings back the moment the call arrives: still, the caller hears its start
    // completion before that signal.
    onBob->whenCalled = [this](std::uint64_t callId) { bob().control(callId, 12); };
    std::uint64_t callId = 0;
    alice().start({"bob"}, ImNetCallTypeVideo, {.extendMessage = "ext", .apnsContent = "视频聊天请求"},
                  [&](const auto& error, std::uint64_t id) {
                      onAlice->note("started " + std::to_string(codeOf(error)));
                      callId = id;
                  });
    testing::waitForIdle();
    ASSERT_NE(callId, 0u);
    // The caller's preview comes while the other side is still ringing. The extra parentheses
    // around the list are needed: the preprocessor would otherwise split the macro's arguments at
    // the commas inside the braces.
    EXPECT_EQ(onAlice->calls, (Calls{"started 0", "preview", "control 12 from bob"}));
    EXPECT_EQ(onBob->calls, (Calls{"call from alice type 2 ext"}));
    EXPECT_EQ(bob().localPreviewLayer(), nullptr) << "no camera before the answer";

    bob().response(callId, true, {},
                   [&](const auto& error) { onBob->note("answered " + std::to_string(codeOf(error))); });
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls,
              (Calls{"started 0", "preview", "control 12 from bob", "accepted by bob", "status 0"}));
    // On the answering side the order is the answer's completion, then the connected status, then
    // the camera preview.
    EXPECT_EQ(onBob->calls, (Calls{"call from alice type 2 ext", "answered 0", "status 0", "preview"}));
    EXPECT_NE(bob().localPreviewLayer(), nullptr);
    EXPECT_TRUE(onAlice->allOnMainThread && onBob->allOnMainThread);

    int code = 0;
    bob().response(callId, true, {}, [&](const auto& error) { code = codeOf(error); });
    // Only alice's quality is set, so she alone gets a "net 2" note and bob's value stays 0.
    alice().setNetStatus(2);
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorRequestGone) << "answered already";
    EXPECT_EQ(onAlice->calls.back(), "net 2");
    EXPECT_EQ(alice().netStatus(), 2);
    EXPECT_EQ(bob().netStatus(), 0) << "each device's own connection";

    bob().hangup(callId);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls.back(), "hangup by bob");
    // Whichever side hangs up, both must end with call id 0 and no preview layer. The list holds
    // pointers because an initializer list cannot hold references.
    for (auto* side : {&alice(), &bob()}) {
        EXPECT_EQ(side->currentCallId(), 0u);
        EXPECT_EQ(side->localPreviewLayer(), nullptr);
    }
}

TEST_F(ImNetCallTest, ACallEndsWhenRefusedOrWhenItsConnectionDrops) {
    std::uint64_t callId = 0;
    alice().start({"bob"}, ImNetCallTypeAudio, {}, [&](const auto&, std::uint64_t id) { callId = id; });
    testing::waitForIdle();
    bob().response(callId, false, {}, nullptr);
    testing::waitForIdle();
    // A refusal is the only note alice gets: no status notice comes with it, unlike a dropped
    // connection, which gives "status 1" on both sides.
    EXPECT_EQ(onAlice->calls, (Calls{"refused by bob"}));
    EXPECT_EQ(alice().currentCallId(), 0u);
    EXPECT_EQ(bob().currentCallId(), 0u);
    bob().control(callId, 12);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls.size(), 1u) << "the refused call is over";

    // The helper empties both lists, so the counts below start again from zero.
    callId = connectedCall(ImNetCallTypeAudio);
    bob().dropConnection();
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, (Calls{"status 1"}));
    EXPECT_EQ(onBob->calls, (Calls{"status 1"}));
    EXPECT_EQ(alice().currentCallId(), 0u);
    alice().setNetStatus(3);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls.size(), 1u) << "no quality notice outside a call";
}

TEST_F(ImNetCallTest, ACallAnsweredOnOneDeviceOfTheAccountGoesOnThereAlone) {
    signInBobsTablet();
    // The refusal goes first because it leaves nobody in a call. The accepted round comes last and
    // leaves the tablet connected for the checks after the loop.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        onTablet->calls.clear();
        std::uint64_t callId = 0;
        alice().start({"bob"}, ImNetCallTypeAudio, {}, [&](const auto&, std::uint64_t id) { callId = id; });
        testing::waitForIdle();
        EXPECT_EQ(tablet->netCallService()->currentCallId(), callId) << "both devices ring";

        tablet->netCallService()->response(callId, accept, {}, nullptr);
        int code = 0;
        // Sent right after the tablet's answer, with no wait between them. The earlier answer
        // wins, and the phone's gets an error even though it tried to accept.
        bob().response(callId, true, {}, [&](const auto& error) { code = codeOf(error); });
        testing::waitForIdle();
        EXPECT_EQ(onBob->calls.back(),
                  std::string("answered elsewhere: ") + (accept ? "accepted" : "refused"));
        EXPECT_EQ(code, kImErrorRequestGone);
        EXPECT_EQ(bob().currentCallId(), 0u);
    }
    const auto heardOnPhone = onBob->calls.size();
    // The loop's own id is out of scope here, so it is read back from the tablet, the device still
    // in the call.
    const auto callId = tablet->netCallService()->currentCallId();
    alice().control(callId, 5);
    alice().hangup(callId);
    testing::waitForIdle();
    EXPECT_EQ(onTablet->calls,
              (Calls{"call from alice type 1 ", "status 0", "control 5 from alice", "hangup by alice"}));
    EXPECT_EQ(onBob->calls.size(), heardOnPhone) << "the phone is out of the call";
}

TEST_F(ImNetCallTest, AnAccountOutsideTheCallCanNeitherSteerNorEndIt) {
    const auto callId = connectedCall(ImNetCallTypeVideo);
    tablet = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*tablet, "carol"));
    tablet->netCallService()->addObserver(onTablet);

    // Call numbers run 1, 2, 3 …: carol's device guesses this one.
    tablet->netCallService()->control(callId, 7);
    tablet->netCallService()->hangup(callId);
    // And what no device of hers would send, straight to the service.
    const auto service = ImLocalService::shared()->requests();
    service->ringCall("carol", callId, {"bob"}, ImNetCallTypeAudio, "ring");
    service->answerCall("carol", "carols-tablet", callId, false);
    service->sendCallFrame("carol", "carols-tablet", callId, ImVideoFrame::flat(2, 2, 0, 0, 0));
    service->dropCall("carol", "carols-tablet", callId);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, Calls{});
    EXPECT_EQ(onBob->calls, Calls{});
    EXPECT_TRUE(onBob->pictures().empty());
    EXPECT_EQ(alice().currentCallId(), callId);
    EXPECT_EQ(bob().currentCallId(), callId);

    // Ordinary signals from the two members still get through, which shows that the attempts above
    // left the call working and not merely listed as current.
    alice().control(callId, 5);
    bob().hangup(callId);
    testing::waitForIdle();
    EXPECT_EQ(onBob->calls, Calls{"control 5 from alice"});
    EXPECT_EQ(onAlice->calls, Calls{"hangup by bob"});
    EXPECT_EQ(onTablet->calls, Calls{}) << "carol hears nothing of the call either";
}

TEST_F(ImNetCallTest, PicturesReachThePeerOnItsFrameThreadOnlyFromAConnectedVideoCallWithTheCameraOn) {
    const auto frame = ImVideoFrame::flat(5, 3, 200, 90, 240);
    ASSERT_EQ(frame.yuv->size(), 5u * 3 + 2 * 3 * 2) << "chroma planes of (w+1)/2 × (h+1)/2";
    // For 5 × 3 pixels the Y plane takes bytes 0 to 14, and each chroma plane takes 3 × 2 = 6
    // bytes: U is 15 to 20 and V is 21 to 26, 27 in all. The indexes checked are the last Y, the
    // first U and the first V.
    EXPECT_EQ(frame.yuv->at(14), 200);
    EXPECT_EQ(frame.yuv->at(15), 90);
    EXPECT_EQ(frame.yuv->at(21), 240);

    EXPECT_FALSE(alice().captureFrame(frame)) << "no call";
    const auto callId = connectedCall(ImNetCallTypeAudio);
    EXPECT_FALSE(alice().captureFrame(frame)) << "an audio call";
    EXPECT_EQ(alice().localPreviewLayer(), nullptr);

    alice().switchType(ImNetCallTypeVideo);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, (Calls{"preview"})) << "the camera starts with the switch";
    alice().setCameraDisable(true);
    EXPECT_FALSE(alice().captureFrame(frame)) << "the camera is off";
    alice().setCameraDisable(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(alice().captureFrame(frame));
    }
    testing::waitForIdle();
    const auto pictures = onBob->pictures();
    ASSERT_EQ(pictures.size(), 3u);
    for (const auto& picture : pictures) {
        // Comparing shared pointers compares addresses, so an equal copy of the bytes would fail
        // here.
        EXPECT_EQ(picture.yuv, frame.yuv) << "the bytes are shared, not copied";
        EXPECT_EQ(picture.width, 5);
        EXPECT_EQ(picture.height, 3);
        EXPECT_EQ(picture.user, "alice");
        EXPECT_NE(picture.thread, std::this_thread::get_id());
        EXPECT_EQ(picture.thread, pictures.front().thread) << "one thread of the client's own";
    }
    EXPECT_TRUE(onAlice->pictures().empty()) << "a device does not see its own camera";

    // A device that goes with pictures still queued hands them over before it goes.
    for (int i = 0; i < 20; ++i) {
        alice().captureFrame(frame);
    }
    phone.reset();
    testing::waitForIdle();
    EXPECT_EQ(onBob->pictures().size(), 23u);
    alice().hangup(callId);
}

TEST_F(ImNetCallTest, ALocalRecordingWritesItsFileAndTellsItsStartStopAndErrors) {
    const auto file = home() + "/Documents/videochat_record.mp4";
    EXPECT_FALSE(alice().startLocalRecording(file, 0)) << "no connected call";
    const auto callId = connectedCall(ImNetCallTypeVideo);
    const auto id = std::to_string(callId);
    EXPECT_FALSE(alice().startLocalRecording(home() + "/no/such/folder/x.mp4", 0))
        << "the file cannot be made";
    // The failure applies to one call only: the next start is refused, and the same start a few
    // lines down succeeds.
    ImLocalService::shared()->failNextCall("startLocalRecording", 500);
    EXPECT_FALSE(alice().startLocalRecording(file, 0));
    EXPECT_FALSE(alice().stopLocalRecording()) << "nothing records";

    EXPECT_TRUE(alice().startLocalRecording(file, 0));
    EXPECT_FALSE(alice().startLocalRecording(file, 0)) << "one recording at a time";
    ImLocalService::shared()->failNextCall("stopLocalRecording", 500);
    EXPECT_FALSE(alice().stopLocalRecording());
    EXPECT_TRUE(alice().stopLocalRecording()) << "the refused stop left it running";
    testing::waitForIdle();
    // One start and one stop are noted in all. The refused starts and the refused stop report
    // through their return value and send no notice.
    EXPECT_EQ(onAlice->calls,
              (Calls{"record started " + id + " " + file, "record stopped " + id + " " + file}));
    const auto written = fileio::readFile(file);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("end"), std::string::npos) << "finished";
    EXPECT_TRUE(onBob->calls.empty()) << "the peer hears of it only by the screens' signals";

    onAlice->calls.clear();
    ASSERT_TRUE(alice().startLocalRecording(file, 0));
    // The notice carries the other call's id and still reaches the observer, but only an error for
    // the current call ends the recording. Without an id, as below, the error counts for the
    // current call.
    alice().failLocalRecording(25, callId + 7);
    EXPECT_FALSE(alice().startLocalRecording(file, 0))
        << "another call's error leaves this recording running";
    alice().failLocalRecording(10);
    EXPECT_FALSE(alice().stopLocalRecording()) << "the error ended it";
    EXPECT_TRUE(alice().startLocalRecording(file, 0));
    alice().hangup(callId);
    testing::waitForIdle();
    // Error 10 ends the first recording with no "record stopped" after it. The single stop in this
    // list belongs to the second recording, which the hang-up closes.
    EXPECT_EQ(onAlice->calls,
              (Calls{"record started " + id + " " + file, "record error 25 of " + std::to_string(callId + 7),
                     "record error 10 of " + id, "record started " + id + " " + file,
                     "record stopped " + id + " " + file}))
        << "a hang-up stops the recording";
}

TEST_F(ImNetCallTest, ThePeersHangUpIsHeardBeforeTheRecordingItEndsStops) {
    const auto callId = connectedCall(ImNetCallTypeAudio);
    const auto file = home() + "/Documents/videochat_record.mp4";
    ASSERT_TRUE(bob().startLocalRecording(file, 0));
    alice().hangup(callId);
    testing::waitForIdle();
    // Bob records and alice hangs up, so his list must show her hang-up first and his own
    // recording's stop after it. The recording also runs in an audio call.
    EXPECT_EQ(onBob->calls, (Calls{"record started " + std::to_string(callId) + " " + file, "hangup by alice",
                                   "record stopped " + std::to_string(callId) + " " + file}));
}

}  // namespace
}  // namespace parlivo
