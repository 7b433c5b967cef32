/*
 * Exercises audio recording, playback, speech-to-text, audio and video calls and whiteboard
 * sessions between two signed-in clients, alice on `device` and bob on `phone`. Observers turn
 * callbacks into short lines in a `calls` list, and the tests compare whole lists, so a missing,
 * repeated or reordered callback fails. Time passes through `clock().advance`, and answers and
 * deliveries are awaited with `testing::waitForIdle`. The usual order is therefore act, advance if
 * length matters, wait, then expect.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavReader.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

using testing::codeOf;

using testing::CallRecorder;

// Records the media callbacks of alice's device. Recording outcomes add a line to `calls` and a
// path to `files`, while playback adds to `calls` alone, so the two lists match by index only in
// tests that play nothing.
class RecordingRecorder : public ImMediaObserver, public CallRecorder {
  public:
    std::vector<std::string> files;
    void recordAudio_didCompletedWithError(const std::string& filePath,
                                           const std::optional<ImError>& error) override {
        note(error ? "failed " + std::to_string(error->code) : "recorded");
        // The path is kept on failure too, so `files[1]` still belongs to the second recording
        // when that one was refused and came with an empty path.
        files.push_back(filePath);
    }
    void playAudio_didBeganWithError(const std::string& filePath,
                                     const std::optional<ImError>& error) override {
        // Only the file name is noted, because the directory above it belongs to the test's home.
        // A playback that cannot start gives "not played 414 noise.wav", one that starts gives
        // "began long.wav".
        note((error ? "not played " + std::to_string(error->code) + " " : "began ") +
             std::filesystem::path(filePath).filename().string());
    }
    void playAudio_didCompletedWithError(const std::string& filePath,
                                         const std::optional<ImError>& error) override {
        note((error ? "failed " : "ended ") + std::filesystem::path(filePath).filename().string());
    }
};

// One object observes both kinds of call, so their events would share one ordered list. Ids are
// given out at run time and so stay out of the text; the latest one is kept in a field for a test
// to compare or to answer with.
class CallEventRecorder : public ImNetCallObserver, public ImRtsObserver, public CallRecorder {
  public:
    std::uint64_t lastCallId = 0;
    std::string lastSessionId;
    void onReceive(std::uint64_t callId, const std::string& caller, int type,
                   const std::string& extend) override {
        lastCallId = callId;
        note("call from " + caller + " type " + std::to_string(type) + " " + extend);
    }
    void onControl(std::uint64_t, const std::string& user, int control) override {
        note("control " + std::to_string(control) + " from " + user);
    }
    void onHangup(std::uint64_t, const std::string& user) override { note("hangup by " + user); }
    void onRtsRequest(const std::string& sessionId, const std::string& caller, int services,
                      const std::string& info) override {
        lastSessionId = sessionId;
        note("rts from " + caller + " " + std::to_string(services) + " " + info);
    }
    void onRtsResponse(const std::string&, const std::string& callee, bool accepted) override {
        note(std::string(accepted ? "accepted" : "refused") + " by " + callee);
    }
    void onRtsTerminate(const std::string&, const std::string& user) override { note("ended by " + user); }
};

class ImMediaAndCallsTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, since the lines below use its clients. A failed
        // sign-in ends SetUp with a fatal failure, and the test body is then not run.
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        for (const auto& [client, recorder] : {std::pair{device, onAlice}, std::pair{phone, onBob}}) {
            client->netCallService()->addObserver(recorder);
            client->rtsService()->addObserver(recorder);
        }
        // Only alice's device reports media events; the media tests never use bob's phone.
        device->mediaService()->addObserver(recordings);
    }

    std::shared_ptr<CallEventRecorder> onAlice = std::make_shared<CallEventRecorder>();
    std::shared_ptr<CallEventRecorder> onBob = std::make_shared<CallEventRecorder>();
    std::shared_ptr<RecordingRecorder> recordings = std::make_shared<RecordingRecorder>();
};

TEST_F(ImMediaAndCallsTest, ARecordingHearsTheMicrophoneUpToItsLimitInAFileOfTheDevicesOwn) {
    const auto input = home() + "/voice.wav";
    const auto tone = testing::toneSamples(2.0);
    const auto wav = testing::wavFile(tone);
    fileio::writeFileAtomically(input, std::string(wav.begin(), wav.end()), 0644);
    Microphone::shared().setInputFile(input);
    auto& media = *device->mediaService();

    // Stopping while nothing records must tell nothing: the list checked below has just two
    // entries, one for each recording that was started.
    media.stopRecord();
    media.record(ImAudioTypeAAC, 60);
    EXPECT_TRUE(media.isRecording());
    // Well under the 60 s limit, so the stop decides the length: 0.5 s at 16,000 samples a second
    // gives the 8,000 samples expected below.
    clock().advance(0.5);
    media.stopRecord();
    media.record(ImAudioTypeAMR, 1.0);
    // The clock runs 2 s past the 1 s limit before the stop. The file must still hold 1 s, 16,000
    // samples, and the late stop must not add a second "recorded". The input tone lasts 2 s, so it
    // is the limit that cuts the recording and not the end of the input.
    clock().advance(3);
    media.stopRecord();
    testing::waitForIdle();

    EXPECT_FALSE(media.isRecording());
    EXPECT_FALSE(Microphone::shared().isRecording());
    ASSERT_EQ(recordings->calls, (std::vector<std::string>{"recorded", "recorded"}));
    for (const auto& file : recordings->files) {
        const auto name = std::filesystem::path(file).filename().string();
        // 32 lower-case hex digits and ".wav" make 36 characters. The first character outside the
        // hex digits must be the dot at index 32, which rules out a shorter stem or other letters
        // in it.
        EXPECT_TRUE(name.size() == 36 && name.ends_with(".wav") &&
                    name.find_first_not_of("0123456789abcdef") == 32)
            << file;
        // Going up two levels from the file reaches the device's files directory, so recordings
        // lie in a directory of their own inside it.
        EXPECT_EQ(std::filesystem::path(file).parent_path().parent_path(),
                  std::filesystem::path(device->filesPath()));
    }
    const auto first = readingFromWavFile(recordings->files[0]);
    ASSERT_EQ(first.size(), 8000u);
    EXPECT_EQ(std::vector<std::int16_t>(first.begin(), first.end()),
              std::vector<std::int16_t>(tone.begin(), tone.begin() + 8000))
        << "the microphone's input, from its start";
    EXPECT_EQ(readingFromWavFile(recordings->files[1]).size(), 16000u) << "cut at the limit of 1 s";
}

TEST_F(ImMediaAndCallsTest, ARecordingEndsByItselfAtItsLimitAndARefusedOneAtOnce) {
    auto& media = *device->mediaService();
    media.record(ImAudioTypeAAC, 1.0);
    // 0.05 s short of the limit. The wait shows that the recording neither ends early nor keeps
    // the test from becoming idle; the next 0.05 s completes the 1.0 s.
    clock().advance(0.95);
    testing::waitForIdle();
    EXPECT_TRUE(media.isRecording());
    clock().advance(0.05);
    testing::waitForIdle();
    EXPECT_FALSE(media.isRecording()) << "no one had to stop it";
    EXPECT_FALSE(Microphone::shared().isRecording());

    // The set failure applies to the next call named "record", so the recording made above is not
    // touched. A refused recording must leave the microphone free as well, hence both checks
    // below.
    ImLocalService::shared()->failNextCall("record", 500);
    media.record(ImAudioTypeAAC, 60);
    testing::waitForIdle();
    EXPECT_FALSE(media.isRecording());
    EXPECT_FALSE(Microphone::shared().isRecording());
    ASSERT_EQ(recordings->calls, (std::vector<std::string>{"recorded", "failed 500"}));
    EXPECT_EQ(readingFromWavFile(recordings->files[0]).size(), 16000u);
    EXPECT_EQ(recordings->files[1], "") << "a refused recording has no file";
}

// A file plays for its length on the clock, one at a time; one that holds no sound does not.
TEST_F(ImMediaAndCallsTest, AFilePlaysForItsLengthUntilItEndsOrIsStopped) {
    for (const auto& [name, seconds] : {std::pair{"long.wav", 1.5}, std::pair{"short.wav", 0.5}}) {
        const auto wav = testing::wavFile(testing::toneSamples(seconds));
        fileio::writeFileAtomically(home() + "/" + name, std::string(wav.begin(), wav.end()), 0644);
    }
    // It has the extension of a sound file but plain text inside, so the refusal with 414 below
    // comes from the content and not from the name.
    fileio::writeFileAtomically(home() + "/noise.wav", "not a sound", 0644);
    auto& media = *device->mediaService();

    media.play(home() + "/long.wav");
    // The file lasts 1.5 s: at 1.4 s it must still play, and 0.1 s more brings it to its end
    // without a stop.
    clock().advance(1.4);
    testing::waitForIdle();
    EXPECT_TRUE(media.isPlaying());
    clock().advance(0.1);
    testing::waitForIdle();
    EXPECT_FALSE(media.isPlaying()) << "ended by itself";

    media.play(home() + "/long.wav");
    media.play(home() + "/short.wav");  // the one playing stops first
    // Only 0.2 s of the 0.5 s have passed, so the "ended short.wav" below is owed to the stop and
    // not to the file's length.
    clock().advance(0.2);
    media.stopPlay();
    media.stopPlay();  // nothing plays: no end told
    media.play(home() + "/noise.wav");
    testing::waitForIdle();
    EXPECT_FALSE(media.isPlaying());
    EXPECT_EQ(recordings->calls, (std::vector<std::string>{
                                     "began long.wav", "ended long.wav", "began long.wav", "ended long.wav",
                                     "began short.wav", "ended short.wav", "not played 414 noise.wav"}));
    EXPECT_TRUE(recordings->allOnMainThread);
}

TEST_F(ImMediaAndCallsTest, AudioToTextAnswersWhatWasSet) {
    const auto local = home() + "/here.wav";
    // Four bytes hold no speech, yet the case that names only this file expects the set text: what
    // is answered comes from `setAudioToTextResult`, and the file has merely to exist.
    fileio::writeFileAtomically(local, "RIFF", 0644);
    auto& media = *device->mediaService();
    struct Case {
        const char* what;
        ImAudioToTextOption option;
        std::optional<ImError> set;
        bool offline;
        int code;
        std::string text;
    };
    const std::vector<Case> cases{
        {"by address", {"http://127.0.0.1/a.aac", ""}, std::nullopt, false, 0, "你好"},
        {"by the file alone", {"", local}, std::nullopt, false, 0, "你好"},
        {"an error set", {"http://127.0.0.1/a.aac", ""}, ImError{500, "no speech"}, false, 500, ""},
        {"offline", {"http://127.0.0.1/a.aac", ""}, std::nullopt, true, kImErrorNotConnected, ""},
        {"nothing to hear", {"", home() + "/missing.wav"}, std::nullopt, false, kImErrorBadFile, ""},
    };
    for (const auto& each : cases) {
        // Result and connection are set afresh for each case, so the offline row does not leak
        // into the one after it. The text is set even where an error is expected, which shows that
        // a failure hands over an empty text instead.
        media.setAudioToTextResult(each.set, "你好");
        ImLocalService::shared()->setOnline(!each.offline);
        // Neither value is a possible outcome in the table, so a callback that never comes fails
        // the case instead of passing as code 0 or an empty text. The callback writes to these
        // locals by reference and must have run before the round ends, which the wait sees to.
        int code = -1;
        std::string text = "unset";
        media.transAudioToText(each.option, [&](const auto& error, const std::string& got) {
            code = codeOf(error);
            text = got;
        });
        testing::waitForIdle();
        EXPECT_EQ(code, each.code) << each.what;
        EXPECT_EQ(text, each.text) << each.what;
    }
}

TEST_F(ImMediaAndCallsTest, ACallReachesTheCalleeWhoseBusySignalAndHangUpReachTheCaller) {
    std::uint64_t callId = 0;
    device->netCallService()->start({"bob"}, ImNetCallTypeAudio, {.extendMessage = "ext"},
                                    [&](const auto& error, std::uint64_t id) {
                                        EXPECT_EQ(error, std::nullopt);
                                        callId = id;
                                    });
    testing::waitForIdle();
    ASSERT_NE(callId, 0u);
    // The 1 is `ImNetCallTypeAudio`, and "ext" is the caller's extend message, handed to the
    // callee unchanged. Both sides know the call by the same id.
    EXPECT_EQ(onBob->calls, (std::vector<std::string>{"call from alice type 1 ext"}));
    EXPECT_EQ(onBob->lastCallId, callId);
    EXPECT_EQ(phone->netCallService()->currentCallId(), callId);

    // Both calls are made before any wait, so the list below also proves that the caller hears
    // them in the order they were made. Hanging up sets the caller's current call id back to 0.
    phone->netCallService()->control(callId, ImNetCallControlTypeBusyLine);
    phone->netCallService()->hangup(callId);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, (std::vector<std::string>{"control 9 from bob", "hangup by bob"}));
    EXPECT_EQ(device->netCallService()->currentCallId(), 0u);
    phone->netCallService()->control(callId, ImNetCallControlTypeBusyLine);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls.size(), 2u) << "the call is over";

    // Without a connection the caller's callback gets the error and the callee hears nothing:
    // bob's list still holds only the first call.
    ImLocalService::shared()->setOnline(false);
    int code = 0;
    device->netCallService()->start({"bob"}, ImNetCallTypeVideo, {},
                                    [&](const auto& error, std::uint64_t) { code = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorNotConnected);
    EXPECT_EQ(onBob->calls.size(), 1u);
}

TEST_F(ImMediaAndCallsTest, AWhiteboardRequestIsAnsweredOrEndedByThePeerOnly) {
    auto& bob = *phone->rtsService();
    std::string sessionId;
    device->rtsService()->request("bob", ImRtsServiceTypeData | ImRtsServiceTypeAudio,
                                  {.extendMessage = "board"}, [&](const auto& error, const std::string& id) {
                                      EXPECT_EQ(error, std::nullopt);
                                      sessionId = id;
                                  });
    testing::waitForIdle();
    // The 5 is the data and audio flags combined into one number, which reaches the peer together
    // with the message "board".
    EXPECT_EQ(onBob->calls, (std::vector<std::string>{"rts from alice 5 board"}));
    ASSERT_EQ(onBob->lastSessionId, sessionId);

    int code = -1;
    device->rtsService()->response(sessionId, true, [&](const auto& error) { code = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorRequestGone) << "the caller cannot answer its own request";
    bob.response("999", false, [&](const auto& error) { code = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorRequestGone);
    // Refusing closes the session, so the terminate right after it reaches no one and alice's list
    // gains only "refused by bob". Bob passes no callback here; the outcome is read from what
    // alice hears.
    bob.response(sessionId, false, nullptr);
    bob.terminate(sessionId);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, (std::vector<std::string>{"refused by bob"})) << "a refused session is over";

    // The counterpart of the refusal: an accepted session stays open, so bob's terminate is now
    // told to alice. The new session's id is taken from bob's recorder, because this request
    // passes no callback that would give it.
    device->rtsService()->request("bob", ImRtsServiceTypeData, {}, nullptr);
    testing::waitForIdle();
    bob.response(onBob->lastSessionId, true, nullptr);
    bob.terminate(onBob->lastSessionId);
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls,
              (std::vector<std::string>{"refused by bob", "accepted by bob", "ended by bob"}));
}

}  // namespace
}  // namespace parlivo
