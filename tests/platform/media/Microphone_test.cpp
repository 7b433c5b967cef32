// The microphone: what it hears and when, and the permission to record.
#include "platform/media/Microphone.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/media/RecordPermission.h"
#include "platform/media/WavReader.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The tests write their readings beneath home() and drive the one shared microphone. Time moves
// only by clock().advance(), so the number of samples due follows from the advance: 16 for each
// millisecond.
class MicrophoneTest : public testing::SandboxTest {
  protected:
    // Hands back the full path, so a test can give it to setInputFile() and later compare it with
    // inputFile().
    std::string write(const std::string& name, const Data& contents) {
        const std::string path = home() + "/" + name;
        fileio::writeFileAtomically(path, std::string(contents.begin(), contents.end()), 0644);
        return path;
    }
    static Microphone& microphone() { return Microphone::shared(); }
};

TEST_F(MicrophoneTest, ARecordingHearsTheFileFromItsStartAsTheClockMovesThenSilence) {
    const auto tone = testing::toneSamples(0.2);  // 3200 samples
    microphone().setInputFile(write("reading.wav", testing::wavFile(tone)));
    EXPECT_TRUE(microphone().takeSamples(100).empty()) << "nothing is heard before a recording";

    microphone().startRecording();
    EXPECT_TRUE(microphone().takeSamples(100).empty()) << "no time has passed";
    clock().advance(0.05);
    // 0.05 s at 16 kHz makes 800 samples due, so the clock limits this take and not the 10000
    // asked for.
    EXPECT_THAT(microphone().takeSamples(10000), ElementsAreArray(tone.begin(), tone.begin() + 800));
    clock().advance(0.1);
    // 0.1 s makes 1600 samples due. This take has 1000 of them, and the other 600 must wait for
    // the next one, which therefore ends at 800 + 1000 + 600 = 2400.
    EXPECT_THAT(microphone().takeSamples(1000), ElementsAreArray(tone.begin() + 800, tone.begin() + 1800))
        << "at most as many as asked";
    EXPECT_THAT(microphone().takeSamples(10000), ElementsAreArray(tone.begin() + 1800, tone.begin() + 2400));
    clock().advance(0.1);
    // 2400 of the 3200 samples have been heard, so the 1600 now due are the last 800 of the tone
    // and 800 zeros.
    const auto after = microphone().takeSamples(10000);
    ASSERT_THAT(after, SizeIs(1600));
    EXPECT_THAT(std::vector<std::int16_t>(after.begin(), after.begin() + 800),
                ElementsAreArray(tone.begin() + 2400, tone.end()));
    EXPECT_THAT(std::vector<std::int16_t>(after.begin() + 800, after.end()), Each(0))
        << "silence after the file";

    // A new recording starts from the beginning of the file again.
    microphone().startRecording();
    // The restart came without a stopRecording(), and both the file position and the time already
    // counted must begin anew: 0.01 s gives the first 160 samples.
    clock().advance(0.01);
    EXPECT_THAT(microphone().takeSamples(10000), ElementsAreArray(tone.begin(), tone.begin() + 160));
    microphone().stopRecording();
    clock().advance(1);
    EXPECT_TRUE(microphone().takeSamples(10000).empty());

    microphone().clearInputFile();
    EXPECT_EQ(microphone().inputFile(), "");
    // With no input file a recording still runs, and it hears zeros at the usual pace: 0.02 s
    // gives 320.
    microphone().startRecording();
    clock().advance(0.02);
    EXPECT_THAT(microphone().takeSamples(10000), ElementsAreArray(std::vector<std::int16_t>(320, 0)));
}

TEST_F(MicrophoneTest, AFileThatCannotBeHeardIsRefusedAndTheInputStays) {
    const auto good = write("good.wav", testing::wavFile({7, 7, 7}));
    microphone().setInputFile(good);
    const auto bad = write("bad.wav", testing::wavFile({7}, {.sampleRate = 4000}));
    try {
        microphone().setInputFile(bad);
        // Reached only if nothing was thrown. It records the failure without leaving the test, so
        // the checks below still run.
        ADD_FAILURE() << "taken";
    } catch (const WavError& error) {
        EXPECT_THAT(error.what(), HasSubstr(bad + ": its rate of 4000 Hz"));
    }
    EXPECT_EQ(microphone().inputFile(), good);
    // Recording shows that the samples of the good file were kept too, and not merely its path.
    microphone().startRecording();
    clock().advance(1);
    EXPECT_THAT(microphone().takeSamples(3), ElementsAreArray({7, 7, 7}));
}

TEST_F(MicrophoneTest, TheCommittedReadingForTheDeviceIsWhatTheFixtureWritesAndIsHeard) {
    // The ASSERT stops the test when the file cannot be read, because the optional is dereferenced
    // below.
    const auto committed = fileio::readFile(testing::micReadingRepositoryPath());
    ASSERT_TRUE(committed) << "run write_mic_reading to make testdata/mic";
    const auto written = testing::micReading();
    EXPECT_EQ(*committed, std::string(written.begin(), written.end()))
        << "run write_mic_reading after changing it";
    // A file the reader refuses would throw here and fail the test, so this also shows that the
    // committed reading is in a form the microphone takes.
    microphone().setInputFile(testing::micReadingRepositoryPath());
    EXPECT_EQ(microphone().inputFile(), testing::micReadingRepositoryPath());
}

class RecordPermissionTest : public testing::SandboxTest {};

TEST_F(RecordPermissionTest, OnlyAnUndecidedPermissionAsksTheUserAndTheAnswerComesLater) {
    using Status = RecordPermission::Status;
    // `before` and `answer` set the scene; the last three fields are expected. Where the
    // permission is already decided, `answer` is the opposite of `granted`, so a request that
    // wrongly consulted the user would give the wrong response.
    const struct {
        const char* name;
        Status before;
        bool answer;
        bool granted;
        Status after;
        bool asked;
    } cases[] = {
        {"undecided, the user allows", Status::NotDetermined, true, true, Status::Granted, true},
        {"undecided, the user refuses", Status::NotDetermined, false, false, Status::Denied, true},
        {"refused before", Status::Denied, true, false, Status::Denied, false},
        {"restricted", Status::Restricted, true, false, Status::Restricted, false},
        {"allowed before", Status::Granted, false, true, Status::Granted, false},
    };
    for (const auto& [name, before, answer, granted, after, asked] : cases) {
        SCOPED_TRACE(name);
        auto& permission = RecordPermission::shared();
        permission.setStatus(before);
        permission.setAnswer(answer);
        std::vector<bool> responses;
        // The callback holds `responses` by reference, so waitForIdle() has to run it before this
        // pass of the loop ends.
        permission.requestRecordPermission([&responses](bool yes) { responses.push_back(yes); });
        EXPECT_TRUE(responses.empty()) << "not inside the call";
        // The new status is in place as soon as the request returns, even though the callback is
        // still waiting.
        EXPECT_EQ(permission.status(), after);
        testing::waitForIdle();
        EXPECT_EQ(responses, std::vector<bool>{granted});
        const auto calls = permission.callLog().calls();
        // rfind() from position 0 is a test for a prefix. The log is not cleared between rows, so
        // only its newest entry tells whether this row asked.
        EXPECT_EQ(calls.back().rfind("RecordPermission.askUser", 0) == 0, asked);
    }
    // The first entry is the first row's request, so setStatus() and setAnswer() must leave
    // nothing in the log.
    EXPECT_EQ(RecordPermission::shared().callLog().calls().front(),
              "RecordPermission.requestRecordPermission()");
}

}  // namespace
}  // namespace parlivo
