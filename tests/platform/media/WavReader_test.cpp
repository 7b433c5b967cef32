// The WAV reader that feeds the microphone: what it brings to 16 kHz mono, and what it refuses.
#include "platform/media/WavReader.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/media/LittleEndian.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::ReadingShape;

std::string asText(const Data& data) {
    return {data.begin(), data.end()};
}

// With the default shape the file is 16 kHz mono, which the reader passes through unchanged.
std::string pcmWav(const std::vector<std::int16_t>& samples, const ReadingShape& shape = {}) {
    return asText(testing::wavFile(samples, shape));
}

// A WAV file with the format chunk's fields given, and `data` as its samples' bytes.
std::string wavWithFormat(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t blockAlign, std::uint16_t bits, const std::string& data) {
    namespace le = little_endian;
    // Holds 16 bytes when complete: four 16-bit fields and two 32-bit ones.
    std::string fmt;
    le::append16(fmt, format);
    le::append16(fmt, channels);
    le::append32(fmt, rate);
    // Bytes per second, from the caller's block size: 16000 * 4 = 64000 for 16-bit stereo. The
    // block size is not worked out from channels and bits, so a test can make them disagree.
    le::append32(fmt, rate * blockAlign);
    le::append16(fmt, blockAlign);
    le::append16(fmt, bits);
    std::string file = "RIFF";
    // The RIFF size counts what follows it: "WAVE", two chunk headers of 8 bytes each, and the
    // contents. With 8 bytes of samples that is 4 + 8 + 16 + 8 + 8 = 44, in a file of 52.
    le::append32(file, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    file += "WAVEfmt ";
    le::append32(file, static_cast<std::uint32_t>(fmt.size()));
    file += fmt + "data";
    le::append32(file, static_cast<std::uint32_t>(data.size()));
    return file + data;
}

// The chunks after "WAVE" replaced, sizes as written.
std::string riff(const std::string& chunks) {
    std::string file = "RIFF";
    little_endian::append32(file, static_cast<std::uint32_t>(4 + chunks.size()));
    return file + "WAVE" + chunks;
}

// A given `size` changes only what the header claims, so a chunk can promise 9 bytes and hold 8.
// No pad byte is added after odd contents; the caller has to append it.
std::string chunk(const std::string& id, const std::string& contents,
                  std::optional<std::uint32_t> size = {}) {
    std::string bytes = id;
    little_endian::append32(bytes, size.value_or(static_cast<std::uint32_t>(contents.size())));
    return bytes + contents;
}

// The contents of an extensible format chunk (format 65534) at 16 kHz whose sub-format GUID
// begins with `subFormat`; `knownGuid` false spoils the rest of the GUID.
std::string extensibleFormat(std::uint16_t channels, std::uint16_t bits, std::uint16_t subFormat,
                             bool knownGuid = true) {
    namespace le = little_endian;
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    std::string fmt;
    le::append16(fmt, 0xFFFE);
    le::append16(fmt, channels);
    le::append32(fmt, 16000);
    le::append32(fmt, 16000u * blockAlign);
    le::append16(fmt, blockAlign);
    le::append16(fmt, bits);
    // The 22 bytes are the valid bits (2), the channel mask (4), the sub-format (2) and the rest
    // of the GUID (14), which brings the chunk to 40 bytes.
    le::append16(fmt, 22);    // the extension's size
    le::append16(fmt, bits);  // valid bits
    le::append32(fmt, channels == 1 ? 0x4 : 0x3);
    le::append16(fmt, subFormat);
    // The length must be given, because the literal starts with a zero byte and would otherwise
    // make an empty string.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    if (!knownGuid) {
        fmt.back() = 'x';
    }
    return fmt;
}

// An RF64 file: its "ds64" chunk gives the data chunk's size, which says it is unknown.
std::string rf64(const std::string& fmt, const std::string& data, std::uint64_t dataSize,
                 const std::string& trailer = "") {
    namespace le = little_endian;
    std::string ds64;
    le::append32(ds64, 0xFFFFFFFF);  // the 64-bit RIFF size, unread
    le::append32(ds64, 0);
    // The 64-bit size goes in as two halves, low half first, as little-endian order requires.
    le::append32(ds64, static_cast<std::uint32_t>(dataSize));
    le::append32(ds64, static_cast<std::uint32_t>(dataSize >> 32));
    ds64 += std::string(12, '\0');  // sample count and an empty table
    std::string file = "RF64";
    le::append32(file, 0xFFFFFFFF);
    // The data chunk claims 0xFFFFFFFF bytes, so a reader that ran on to the end of the file would
    // take `trailer` for samples.
    return file + "WAVE" + chunk("ds64", ds64) + chunk("fmt ", fmt) + chunk("data", data, 0xFFFFFFFF) +
           trailer;
}

TEST(WavReaderTest, ChannelsAreAveragedAndRatesBroughtTo16kHz) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::int16_t> expected;
    };
    // Two frames, left before right, low byte first: "\xF0\xFF" is 0xFFF0, which is -16 as a
    // signed sample.
    const std::string stereo =
        wavWithFormat(1, 2, 16000, 4, 16, std::string("\x10\x00\x30\x00\xF0\xFF\x10\x00", 8));
    // In a file from pcmWav() the 16 format bytes start at 20, after 12 bytes of RIFF header and 8
    // of chunk header. The "LIST" chunk says 3 bytes, and a reader that did not skip the pad byte
    // would look for "data" one byte too early.
    const std::string oddChunk = chunk("fmt ", pcmWav({}).substr(20, 16)) + chunk("LIST", "abc") +
                                 std::string(1, '\0') + chunk("data", std::string("\x07\x00\xF9\xFF", 4));
    // At 8 kHz three samples become six: each midpoint is the mean of its neighbours, (0 + 100) /
    // 2 = 50, and the last sample is repeated because nothing follows it. At 48 kHz seven samples
    // give 7 / 3, rounded down to 2, taken from positions 0 and 3. With the sizes unknown, five
    // bytes make two samples and the odd byte is dropped. In the RF64 file six bytes are present
    // but "ds64" says 4, so the third sample is not heard.
    const Case cases[] = {
        {"16 kHz mono as it is", pcmWav({1, -2, 32767, -32768}), {1, -2, 32767, -32768}},
        {"stereo averaged", stereo, {0x20, 0}},  // (16 + 48) / 2 and (-16 + 16) / 2
        {"8 kHz: a sample between every two",
         pcmWav({0, 100, -100}, {.sampleRate = 8000}),
         {0, 50, 100, 0, -100, -100}},
        {"48 kHz: every third", pcmWav({3, 4, 5, 6, 7, 8, 9}, {.sampleRate = 48000}), {3, 6}},
        {"an odd chunk before the samples keeps its pad byte", riff(oddChunk), {7, -7}},
        {"a last frame cut short is left out",
         wavWithFormat(1, 2, 16000, 4, 16, std::string("\x02\0\x04\0\x09\0", 6)),
         {3}},
        {"no samples", pcmWav({}), {}},
        {"an extensible header holding 16-bit PCM",
         riff(chunk("fmt ", extensibleFormat(1, 16, 1)) + chunk("data", std::string("\x05\x00\xFB\xFF", 4))),
         {5, -5}},
        // A writer on a pipe cannot go back to fill in the sizes.
        {"sizes left unknown: the samples run to the end",
         riff(chunk("fmt ", pcmWav({}).substr(20, 16)) +
              chunk("data", std::string("\x01\x00\x02\x00\x03", 5), 0xFFFFFFFF)),
         {1, 2}},
        {"RF64: the data's size comes from \"ds64\", not the end of the file",
         rf64(pcmWav({}).substr(20, 16), std::string("\x01\x00\x02\x00\x03\x00", 6), 4,
              chunk("LIST", "xxxx")),
         {1, 2}},
    };
    for (const auto& [name, file, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THAT(readingFromWav(file), ElementsAreArray(expected));
    }
}

TEST(WavReaderTest, CommonRatesKeepTheDurationAndTheTone) {
    const auto original = testing::toneSamples(1.0);
    // 11025, 22050 and 44100 do not divide evenly into 16000, so most output samples fall between
    // two input ones.
    for (const int rate : {8000, 11025, 22050, 44100, 48000}) {
        for (const int channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
            const ReadingShape shape{rate, channels};
            const auto samples =
                readingFromWav(asText(testing::wavFile(testing::toneSamples(1.0, shape), shape)));
            // An ASSERT, because the loop indexes both vectors by the same `i`.
            ASSERT_EQ(samples.size(), original.size());
            // The same wave in time: on average within 5 % of its amplitude of the original.
            double difference = 0;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // The two samples are widened to int before the subtraction, so even opposite
                // extremes cannot overflow.
                difference += std::abs(samples[i] - original[i]);
            }
            EXPECT_LT(difference / static_cast<double>(samples.size()), 400);
        }
    }
}

TEST(WavReaderTest, RefusalsSayWhy) {
    const std::string samples(8, '\0');
    // The whole format chunk, 8 bytes of header and 16 of contents. The RF64 row cuts the header
    // off again, since rf64() adds its own.
    const std::string format = pcmWav({}).substr(12, 24);
    // Each reason is a part of the expected message. "RIFX" counts as big-endian only when "WAVE"
    // follows it; otherwise the file is no WAV at all. An extensible header is reported by its
    // sub-format, 3, and not by 65534. Cut to 24 bytes, it ends just where the sub-format would
    // begin. In the last row the samples alone fill the limit, so the headers take the file over
    // it.
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {"", "not a WAV file"},
        {std::string("RIFF\x04\0\0\0WAVX", 12), "not a WAV file"},
        {"RIFX" + pcmWav({1, 2}).substr(4), "big-endian WAV file (RIFX), which is not supported"},
        {std::string("RIFX\x04\0\0\0WAVX", 12), "not a WAV file"},
        {wavWithFormat(1, 1, 16000, 1, 8, samples), "not 16-bit PCM (format 1, 8 bits)"},
        {wavWithFormat(3, 1, 16000, 4, 32, samples), "not 16-bit PCM (format 3, 32 bits)"},
        {wavWithFormat(1, 3, 16000, 6, 16, samples), "3 channels"},
        {wavWithFormat(1, 1, 4000, 2, 16, samples), "rate of 4000 Hz"},
        {wavWithFormat(1, 1, 192000, 2, 16, samples), "rate of 192000 Hz"},
        {wavWithFormat(1, 2, 16000, 2, 16, samples), "frames of 2 bytes do not fit 2 channels"},
        {riff(chunk("fmt ", "short")), "format chunk is too short"},
        {riff(chunk("fmt ", extensibleFormat(6, 16, 1)) + chunk("data", samples)),
         "6 channels, not one or two"},
        {riff(chunk("fmt ", extensibleFormat(1, 32, 3)) + chunk("data", samples)),
         "not 16-bit PCM (format 3, 32 bits)"},
        {riff(chunk("fmt ", extensibleFormat(1, 16, 1, false)) + chunk("data", samples)),
         "unknown sub-format"},
        {riff(chunk("fmt ", extensibleFormat(1, 16, 1).substr(0, 24)) + chunk("data", samples)),
         "extensible format chunk is too short"},
        {rf64(format.substr(8), samples, 9), "\"data\" chunk of 9 bytes runs past"},
        {riff(format + chunk("data", samples, 9)), "\"data\" chunk of 9 bytes runs past"},
        {riff(chunk("LIST", "", 100) + format), "\"LIST\" chunk of 100 bytes runs past"},
        {riff(chunk("data", samples) + format), "samples come before their format"},
        {riff(format), "holds no samples"},
        {riff(format + chunk("data", std::string(kMaxWavBytes, '\0'))), "larger than 16777216 bytes"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(reason);
        try {
            readingFromWav(file);
            ADD_FAILURE() << "read";
        } catch (const WavError& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

// Only these checks need files on disk; the tests above hand the reader its bytes directly.
class WavFileTest : public testing::SandboxTest {};

TEST_F(WavFileTest, AFileIsMeasuredBeforeItIsReadAndNamedInTheReason) {
    const std::string good = home() + "/good.wav";
    fileio::writeFileAtomically(good, pcmWav({1, 2, 3}), 0644);
    EXPECT_THAT(readingFromWavFile(good), ElementsAreArray(std::vector<std::int16_t>{1, 2, 3}));

    // Far larger than the reader allows, and sparse: refused without reading a byte of it.
    const std::string huge = home() + "/huge.wav";
    fileio::writeFileAtomically(huge, pcmWav({1}), 0644);
    // Growing the file to 1 GiB, 64 times the limit, leaves its valid header in place, so the
    // refusal must come from the size and not from the contents.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);

    const std::string text = home() + "/text.wav";
    fileio::writeFileAtomically(text, "plain text", 0644);

    // The home folder exists but is a directory, so it needs a reason of its own, apart from that
    // of a missing path.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {home() + "/missing.wav", "No such file or directory"},
        {home(), "not a file"},
        {huge, "larger than 16777216 bytes"},
        {text, "not a WAV file"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        try {
            readingFromWavFile(path);
            ADD_FAILURE() << "read";
        } catch (const WavError& error) {
            // The path comes first in the message, so whoever sees the error knows which file was
            // refused.
            EXPECT_THAT(error.what(), HasSubstr(path + ": "));
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

}  // namespace
}  // namespace parlivo
