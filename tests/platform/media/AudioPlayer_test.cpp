// The audio file player: what it opens, how long a file plays, and its position on the clock.
#include "platform/media/AudioPlayer.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/media/AudioDuration.h"
#include "platform/speech/RecordingFile.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Turns a fixture's bytes into the string form in which the table below holds its files.
std::string bytes(const Data& data) {
    return {data.begin(), data.end()};
}

// Lowest byte first, as WAV headers store numbers: 32000 is 0x7D00 and becomes 00 7D 00 00.
std::string le32(std::uint32_t value) {
    std::string result;
    for (int shift = 0; shift < 32; shift += 8) {
        result += static_cast<char>((value >> shift) & 0xFF);
    }
    return result;
}

// A PCM WAV file with `byteRate` bytes a second and `dataSize` bytes of samples.
std::string wav(std::uint32_t byteRate, std::uint32_t dataSize) {
    // One channel of 16-bit samples takes two bytes a sample, so the sample rate is half the byte
    // rate. The explicit lengths are needed because the literals contain zero bytes, at which a
    // plain string constructor would stop.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + le32(byteRate / 2) + le32(byteRate) +
                      std::string("\x02\x00\x10\x00", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. The samples therefore start at byte 44.
    return "RIFF" + le32(36 + dataSize) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(dataSize) +
           std::string(dataSize, '\0');
}

// AAC frames in ADTS: a 7-byte header (sample-rate index, frame length, blocks less one) and
// `payload` bytes each.
std::string adts(int frames, int rateIndex = 4, int blocks = 1, std::size_t payload = 9) {
    std::string result;
    // The frame length includes the header and is spread over three bytes below. With the default
    // payload it is 16, giving 0 for the top two bits, 2 for the middle byte and 0 for the low
    // three bits. The field has 13 bits, so a frame must stay below 8192 bytes.
    const std::size_t length = 7 + payload;
    for (int i = 0; i < frames; ++i) {
        result += static_cast<char>(0xFF);
        result += static_cast<char>(0xF1);
        result += static_cast<char>(0x40 | rateIndex << 2);
        result += static_cast<char>(0x80 | ((length >> 11) & 3));
        result += static_cast<char>((length >> 3) & 0xFF);
        result += static_cast<char>((length & 7) << 5 | 0x1F);
        result += static_cast<char>(0xFC | (blocks - 1));
        result += std::string(payload, '\0');
    }
    return result;
}

TEST(AudioDurationTest, TheFramesOrTheHeaderGiveTheTime) {
    // An MP3 frame here holds 1152 samples at 44100 Hz, about 26 ms.
    const double frame = 1152.0 / 44100;
    struct Case {
        const char* name;
        std::string file;
        std::optional<double> seconds;
    };
    // The tag header is ten bytes long and its last byte gives the size of the body, 10, which the
    // filler matches. A reader has to skip 20 bytes to reach the first frame.
    const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, 'x');
    // AAC blocks hold 1024 samples, so three frames of two blocks at 8 kHz last 6144 / 8000 =
    // 0.768 s. The shortened WAV has 8000 of its 32000 data bytes and lasts 8000 / 16000 = 0.5 s.
    // Cutting at byte 36 removes the data chunk's header too.
    const std::vector<Case> cases{
        {"mp3 frames", bytes(testing::silentMp3(4)), 4 * frame},
        {"after an ID3 tag", id3 + bytes(testing::silentMp3(2)), 2 * frame},
        {"a frame cut short still counts its header", bytes(testing::silentMp3(2)).substr(0, 200), 2 * frame},
        {"aac frames", adts(43), 43 * 1024.0 / 44100},
        {"aac frames of two blocks at 8 kHz", adts(3, 11, 2), 3 * 2048.0 / 8000},
        {"aac frames of an unused sample rate", adts(3, 13), std::nullopt},
        {"wav", wav(16000, 32000), 2.0},
        {"wav data shorter than its header says", wav(16000, 32000).substr(0, 44 + 8000), 0.5},
        {"wav without data", wav(16000, 0).substr(0, 36), std::nullopt},
        {"text", "not audio at all", std::nullopt},
        {"empty", "", std::nullopt},
        {"a png", bytes(testing::tinyPng(2, 2, 0, 0, 0)), std::nullopt},
    };
    for (const auto& [name, file, seconds] : cases) {
        SCOPED_TRACE(name);
        const auto duration = audioDuration(file);
        // Asserted because the comparison below dereferences both values. A mismatch ends the
        // whole table at that case.
        ASSERT_EQ(duration.has_value(), seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*duration, *seconds, 1e-9);
        }
    }
}

// The fixture is itself the delegate, so the end of playback is recorded directly in the test
// object.
class AudioPlayerTest : public testing::SandboxTest, public AudioPlayerDelegate {
  protected:
    void audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) override {
        finished.push_back(&player);
        EXPECT_TRUE(flag);
    }
    std::shared_ptr<AudioPlayer> open(const std::string& contents) {
        // In the test's own home: tests run in parallel processes.
        const std::string path = home() + "/parlivo-audio.wav";
        // Each call writes to the same path, so a later open replaces the file of an earlier one.
        fileio::writeFileAtomically(path, contents, 0644);
        return AudioPlayer::createWithContentsOfFile(path);
    }
    // Moving the clock and running the main loop belong together: work that has become due, such
    // as the report of the end, runs before the next check.
    void advanceClock(double seconds) {
        clock().advance(seconds);
        MainLoop::main().runPending();
    }
    std::vector<AudioPlayer*> finished;
};

TEST_F(AudioPlayerTest, OnlyAudioFilesOpen) {
    EXPECT_FALSE(AudioPlayer::createWithContentsOfFile("/nowhere/at/all.mp3"));
    EXPECT_FALSE(open("plain text"));
    ASSERT_TRUE(open(wav(1000, 60000)));
    // 60000 bytes at 1000 bytes a second last 60 s.
    EXPECT_EQ(open(wav(1000, 60000))->duration(), 60);
}

TEST_F(AudioPlayerTest, ThePositionMovesWithTheClockAndTheEndIsReportedOnTheMainLoop) {
    const auto player = open(wav(1000, 10000));  // 10 s
    // The test framework owns this object, so the shared pointer gets a deleter that does nothing.
    // It stays in a local so that the delegate remains alive to the end of the test.
    const auto self = std::shared_ptr<AudioPlayerDelegate>(this, [](AudioPlayerDelegate*) {});
    player->setDelegate(self);
    player->play();
    advanceClock(3);
    EXPECT_EQ(player->currentTime(), 3);
    player->pause();
    advanceClock(5);
    EXPECT_EQ(player->currentTime(), 3);
    // Seeking while paused sets where play goes on: 8 s, then one second to 9, and one more to the
    // end at 10.
    player->setCurrentTime(8);
    player->play();
    advanceClock(1);
    EXPECT_EQ(player->currentTime(), 9);
    EXPECT_TRUE(finished.empty());
    advanceClock(1);
    EXPECT_EQ(finished, std::vector<AudioPlayer*>{player.get()});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0);
}

TEST_F(AudioPlayerTest, ATonePlaysItsLoopsBeforeItsEndIsReportedAndAStopStartsTheCountAgain) {
    const auto tone = open(wav(1000, 2000));  // 2 s
    const auto self = std::shared_ptr<AudioPlayerDelegate>(this, [](AudioPlayerDelegate*) {});
    tone->setDelegate(self);
    tone->setNumberOfLoops(20);
    tone->play();
    // Twenty repeats after the first play make 21 rounds, 42 s in all. This loop covers 20 rounds,
    // or 40 s.
    for (int round = 1; round < 21; ++round) {
        advanceClock(2);
    }
    EXPECT_TRUE(finished.empty()) << "20 of 21 plays";
    EXPECT_TRUE(tone->isPlaying());
    advanceClock(2);
    EXPECT_EQ(finished.size(), 1u);

    tone->play();
    // Three seconds are one full round and half of the second. The stop keeps the position, so 1 s
    // of that round is left.
    advanceClock(3);
    tone->stop();
    tone->play();
    advanceClock(1);  // the round the stop broke off
    // 1 + 19 × 2 = 39 s since the restart complete 20 rounds. Had the round before the stop still
    // counted, the end would have come exactly here.
    for (int round = 1; round < 20; ++round) {
        advanceClock(2);
    }
    EXPECT_EQ(finished.size(), 1u) << "the stop started the count of repeats again";
    advanceClock(2);
    EXPECT_EQ(finished.size(), 2u);

    tone->setNumberOfLoops(-1);
    tone->play();
    // Seven seconds in one step are three rounds and 1 s of the fourth, so the overshoot must
    // carry over into the position.
    advanceClock(7);  // a late timer still leaves the next round on time
    EXPECT_NEAR(tone->currentTime(), 1, 1e-9);
    advanceClock(100);
    EXPECT_TRUE(tone->isPlaying()) << "until stopped";
    EXPECT_EQ(finished.size(), 2u);

    // Volumes above 1 are cut to 1, while 0 is kept as it is.
    tone->setVolume(3);
    EXPECT_EQ(tone->volume(), 1);
    tone->setVolume(0);
    EXPECT_EQ(tone->volume(), 0);
}

class AudioFileDurationTest : public testing::SandboxTest {};

TEST_F(AudioFileDurationTest, ARecordingReadsItsExactLengthAndAFileThatIsNoAudioReadsNone) {
    const auto recording = home() + "/one.wav";
    RecordingFile file;
    // 16000 samples make one second, and the file is closed before its length is read.
    ASSERT_TRUE(file.open(recording) && file.append(std::vector<std::int16_t>(16000, 0)) && file.close());
    EXPECT_EQ(audioFileDuration(recording), 1.0) << "one second exactly, neither more nor less";

    fileio::writeFileAtomically(home() + "/note.txt", "not audio", 0644);
    // Byte 30 lies inside the format chunk, which ends at byte 36, so the header is incomplete.
    fileio::writeFileAtomically(home() + "/cut.wav", wav(32000, 32000).substr(0, 30), 0644);
    // The empty entry makes the path the home directory itself, which must read as no audio rather
    // than fail.
    for (const auto* path : {"/missing.wav", "/note.txt", "/cut.wav", ""}) {
        EXPECT_EQ(audioFileDuration(home() + path), std::nullopt) << path;
    }
}

}  // namespace
}  // namespace parlivo
