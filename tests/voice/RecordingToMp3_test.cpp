// A finished raw recording becomes the MP3 of the row's last reading.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lame/lame.h>

#include "platform/media/AudioPlayer.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/speech/RawRecording.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class RecordingToMp3Test : public testing::SandboxTest {
  protected:
    // An MP3 frame of the encoder's output: 576 samples at 8 kHz.
    static constexpr double kFrameSeconds = 576.0 / 8000;

    static Data fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Data(std::istreambuf_iterator<char>(in), {});
    }

    static void writeBytes(const std::string& path, const Data& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // What a fresh encoder of the same settings writes when flushed without any samples.
    static Data flushOfAnEmptyEncoder() {
        lame_global_flags* encoder = lame_init();
        lame_set_in_samplerate(encoder, 8000);
        lame_set_VBR(encoder, vbr_off);
        lame_init_params(encoder);
        Data bytes(8192);
        const int written = lame_encode_flush(encoder, bytes.data(), static_cast<int>(bytes.size()));
        lame_close(encoder);
        bytes.resize(static_cast<std::size_t>(written > 0 ? written : 0));
        return bytes;
    }

    void SetUp() override {
        SandboxTest::SetUp();
        ModelContentMenuAction action;
        action.name = "跟读";
        action.bid = "V1";
        action.moduleName = "MODULE 1";
        action.fileName = "a1";
        raw_ = VoiceParser::recordFilePathWithAction_row(action, 0);
    }

    // Records the bytes, converts them and answers the MP3's bytes.
    Data converted(const Data& recording) {
        writeBytes(raw_, recording);
        const auto mp3 = VoiceParser::audio_PCMtoMP3(raw_);
        EXPECT_EQ(mp3, raw_ + ".mp3");
        return fileBytes(raw_ + ".mp3");
    }

    std::string raw_;
};

TEST_F(RecordingToMp3Test, SixteenKilohertzMonoKeepsItsDurationAndTheRecordingGoes) {
    const auto recording = testing::rawRecording(testing::readingSamples(2.0));
    writeBytes(raw_, recording);
    const auto mp3 = VoiceParser::audio_PCMtoMP3(raw_);
    ASSERT_EQ(mp3, raw_ + ".mp3");
    EXPECT_FALSE(fs::exists(raw_));

    // The encoder adds three frames of its own: the tag frame it reserves, its delay and the
    // flushed end; past those, the samples fill whole frames (read as 8 kHz stereo: 16 kHz mono
    // read as mono would double the time, read at 16 kHz halve it).
    const auto player = AudioPlayer::createWithContentsOfFile(mp3);
    ASSERT_NE(player, nullptr);
    const double reading = player->duration() - 3 * kFrameSeconds;
    EXPECT_GE(reading, 2.0);
    EXPECT_LT(reading, 2.0 + kFrameSeconds);

    // A second conversion of the row needs a new recording; the MP3 is left as it was.
    const auto before = fileBytes(mp3);
    EXPECT_EQ(VoiceParser::audio_PCMtoMP3(raw_), "");
    EXPECT_EQ(fileBytes(mp3), before);
    EXPECT_FALSE(fs::exists(raw_));
}

TEST_F(RecordingToMp3Test, AHeaderAloneGivesOnlyTheFlushAndLessIsRefused) {
    const auto header = testing::rawRecording({});
    // Cut off inside its header: no MP3 of silence, and the recording stays as it was.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, header.size() - 1}) {
        SCOPED_TRACE(size);
        const Data cut(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(size));
        writeBytes(raw_, cut);
        EXPECT_EQ(VoiceParser::audio_PCMtoMP3(raw_), "");
        EXPECT_FALSE(fs::exists(raw_ + ".mp3"));
        EXPECT_EQ(fileBytes(raw_), cut);
    }

    const auto flushed = flushOfAnEmptyEncoder();
    ASSERT_FALSE(flushed.empty());
    EXPECT_EQ(converted(header), flushed);
    EXPECT_FALSE(fs::exists(raw_));
}

TEST_F(RecordingToMp3Test, ATrailOfLessThanAFrameIsNotEncoded) {
    const auto whole = testing::rawRecording(testing::readingSamples(0.5));
    const auto withTrail = [&whole](std::size_t bytes) {
        Data recording = whole;
        recording.insert(recording.end(), bytes, std::uint8_t{0x7f});
        return recording;
    };
    const auto expected = converted(whole);
    ASSERT_FALSE(expected.empty());
    for (const std::size_t trail : {1, 2, 3}) {
        EXPECT_EQ(converted(withTrail(trail)), expected) << trail << " trailing bytes";
    }
    // A whole frame more is heard.
    EXPECT_NE(converted(withTrail(4)), expected);
}

TEST_F(RecordingToMp3Test, FailuresAnswerTheEmptyTextKeepTheRecordingAndLeaveNoMp3) {
    struct Case {
        const char* name;
        std::function<void(const std::string& mp3)> prepare;
        bool recorded;
    };
    const std::vector<Case> cases{
        {"no recording", [](const std::string&) {}, false},
        {"the MP3 cannot be created", [](const std::string& mp3) { fs::create_directory(mp3); }, true},
        {"the disk is full", [](const std::string& mp3) { fs::create_symlink("/dev/full", mp3); }, true},
    };
    const auto recording = testing::rawRecording(testing::readingSamples(1.0));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto mp3 = raw_ + ".mp3";
        if (test.recorded) {
            writeBytes(raw_, recording);
        }
        test.prepare(mp3);
        EXPECT_EQ(VoiceParser::audio_PCMtoMP3(raw_), "");
        EXPECT_EQ(fs::exists(raw_), test.recorded);
        if (test.recorded) {
            EXPECT_EQ(fileBytes(raw_), recording);
        }
        EXPECT_FALSE(fs::is_regular_file(mp3));
        EXPECT_FALSE(fs::is_symlink(mp3));
        std::error_code ignored;
        fs::remove_all(mp3, ignored);
        fs::remove(raw_, ignored);
    }
}

}  // namespace
}  // namespace parlivo
