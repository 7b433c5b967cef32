/*
 * Turns a WAV file into mono 16-bit samples at the reading rate, or throws WavError with the
 * reason it cannot. The file version checks and loads the bytes, then passes them to
 * readingFromWav, which walks the chunks in order. The format chunk has to come before the data
 * chunk, since the first data chunk is converted on the spot and ends the walk. Conversion mixes
 * the channels down first and resamples after, so interpolation handles a single channel.
 */
#include "platform/media/WavReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Text.h"
#include "platform/media/LittleEndian.h"

namespace parlivo {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
// The extensible header names its format by a sub-format GUID; PCM's ends in these 14 bytes
// after the 16-bit format code.
constexpr std::uint16_t kExtensibleFormat = 0xFFFE;
// The length is given because the bytes include zeros, where a string_view made from the pointer
// alone would end.
constexpr std::string_view kSubFormatGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
// A chunk size a writer on a pipe leaves behind, as RF64 files do for the data chunk: the
// samples run to the end of the file (or, in RF64, for the size its "ds64" chunk gives).
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 96000;

struct PcmFormat {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
};

// The format code, looked through the extensible header to its sub-format.
std::uint16_t formatCode(std::string_view chunk) {
    const auto format = little_endian::read16(chunk, 0);
    if (format != kExtensibleFormat) {
        return format;
    }
    // The sub-format code takes bytes 24 and 25 and the GUID's tail bytes 26 to 39, so 40 bytes
    // must be there before either is read.
    if (chunk.size() < 40) {
        throw WavError("its extensible format chunk is too short");
    }
    if (chunk.substr(26, kSubFormatGuidTail.size()) != kSubFormatGuidTail) {
        throw WavError("its extensible format names an unknown sub-format");
    }
    return little_endian::read16(chunk, 24);
}

PcmFormat readFormat(std::string_view chunk) {
    // The fields read below end at byte 16, and the little-endian reads do not check bounds
    // themselves.
    if (chunk.size() < 16) {
        throw WavError("its format chunk is too short");
    }
    const auto format = formatCode(chunk);
    const auto channels = little_endian::read16(chunk, 2);
    const auto sampleRate = little_endian::read32(chunk, 4);
    const auto blockAlign = little_endian::read16(chunk, 12);
    const auto bits = little_endian::read16(chunk, 14);
    if (format != kPcmFormat || bits != 16) {
        throw WavError(text::format("it is not 16-bit PCM (format %u, %u bits)", format, bits));
    }
    if (channels != 1 && channels != 2) {
        throw WavError(text::format("it has %u channels, not one or two", channels));
    }
    if (sampleRate < kLowestRate || sampleRate > kHighestRate) {
        throw WavError(text::format("its rate of %u Hz is not between 8 and 96 kHz", sampleRate));
    }
    // monoSamples steps by channels * 2 bytes, so a file with any other frame size would be read
    // out of step. Stereo must say 4.
    if (blockAlign != channels * 2) {
        throw WavError(text::format("its frames of %u bytes do not fit %u channels", blockAlign, channels));
    }
    return {channels, sampleRate};
}

// The frames as mono samples at the file's rate.
std::vector<std::int16_t> monoSamples(std::string_view data, const PcmFormat& format) {
    const std::size_t frameBytes = format.channels * 2u;
    // The division drops an incomplete last frame: 10 bytes of stereo give 2 samples.
    std::vector<std::int16_t> samples(data.size() / frameBytes);
    for (std::size_t frame = 0; frame < samples.size(); ++frame) {
        const std::size_t at = frame * frameBytes;
        int sum = 0;
        for (std::size_t channel = 0; channel < format.channels; ++channel) {
            sum += static_cast<std::int16_t>(little_endian::read16(data, at + channel * 2));
        }
        // The mean rounds toward zero: 100 and 201 give 150. An int holds the sum of two 16-bit
        // samples, and their mean fits 16 bits again.
        samples[frame] = static_cast<std::int16_t>(sum / format.channels);
    }
    return samples;
}

// Linear interpolation between the two nearest samples, in integers so that every machine
// hears the same.
std::vector<std::int16_t> resampled(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    if (rate == kReadingSampleRate || samples.empty()) {
        return samples;
    }
    const std::int64_t target = kReadingSampleRate;
    // Rounded down, which keeps every index below inside the input: 3 samples at 8000 Hz become 6,
    // while a single one at 96000 Hz becomes none.
    const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(samples.size()) * target / rate);
    std::vector<std::int16_t> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Positions are counted in 1/target of an input sample. At 44100 Hz, output 1 lies at
        // 44100, which is index 2 with fraction 12100, so it weighs sample 2 by 3900 and sample 3
        // by 12100, over 16000.
        const std::int64_t position = static_cast<std::int64_t>(i) * rate;
        const auto index = static_cast<std::size_t>(position / target);
        const std::int64_t fraction = position % target;
        const std::int64_t before = samples[index];
        // Past the last sample there is no neighbour, so the last one is held.
        const std::int64_t after = index + 1 < samples.size() ? samples[index + 1] : before;
        result[i] = static_cast<std::int16_t>((before * (target - fraction) + after * fraction) / target);
    }
    return result;
}

}  // namespace

std::vector<std::int16_t> readingFromWav(std::string_view bytes) {
    if (bytes.size() > kMaxWavBytes) {
        throw WavError(text::format("it is larger than %zu bytes", kMaxWavBytes));
    }
    const bool rf64 = bytes.substr(0, 4) == "RF64";
    // Tested ahead of the general check, which would otherwise refuse it with a less telling
    // message.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFX" && bytes.substr(8, 4) == "WAVE") {
        throw WavError("it is a big-endian WAV file (RIFX), which is not supported");
    }
    if (bytes.size() < 12 || (bytes.substr(0, 4) != "RIFF" && !rf64) || bytes.substr(8, 4) != "WAVE") {
        throw WavError("it is not a WAV file");
    }
    std::optional<PcmFormat> format;
    std::optional<std::uint64_t> rf64DataSize;
    std::size_t at = 12;
    // at never passes the end, so the subtraction cannot wrap. A tail shorter than a chunk header
    // is ignored.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t sizeField = little_endian::read32(bytes, at + 4);
        const std::size_t left = bytes.size() - at - 8;
        std::uint64_t size = sizeField;
        if (id == "data" && sizeField == kUnknownSize) {
            // The ds64 size counts only if that chunk came earlier; otherwise the data takes all
            // that is left.
            size = rf64DataSize.value_or(left);
        }
        // Compared with what is left rather than added to at, since a 64-bit size from ds64 could
        // overflow the sum.
        if (size > left) {
            throw WavError(text::format("its \"%s\" chunk of %llu bytes runs past the end of the file",
                                        std::string(id).c_str(), static_cast<unsigned long long>(size)));
        }
        const std::string_view chunk = bytes.substr(at + 8, static_cast<std::size_t>(size));
        if (rf64 && id == "ds64") {
            if (chunk.size() < 16) {
                throw WavError("its \"ds64\" chunk is too short");
            }
            rf64DataSize = little_endian::read64(chunk, 8);  // after the 64-bit RIFF size
        } else if (id == "fmt ") {
            format = readFormat(chunk);
        } else if (id == "data") {
            if (!format) {
                throw WavError("its samples come before their format");
            }
            // An empty data chunk gives an empty result, not an error. Chunks after this one are
            // not looked at.
            return resampled(monoSamples(chunk, *format), format->sampleRate);
        }
        // A chunk of odd size is followed by a pad byte, which a last chunk may lack.
        at += 8 + static_cast<std::size_t>(size) + ((size & 1) != 0 && size < left ? 1 : 0);
    }
    // Reached when the walk ends without a data chunk.
    throw WavError("it holds no samples");
}

std::vector<std::int16_t> readingFromWavFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        throw WavError(path + ": " + error.message());
    }
    // A folder exists without an error, so it needs a refusal of its own.
    if (!std::filesystem::is_regular_file(status)) {
        throw WavError(path + ": it is not a file");
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw WavError(path + ": " + error.message());
    }
    const std::string tooLarge = text::format("it is larger than %zu bytes", kMaxWavBytes);
    if (size > kMaxWavBytes) {
        throw WavError(path + ": " + tooLarge);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw WavError(path + ": " + std::strerror(errno));
    }
    // Read to the end, not to the size measured: a file that grew since is caught at the cap.
    std::string bytes;
    // The measured size only saves reallocations; the loop decides how much is read.
    bytes.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    // The last block usually comes up short, which makes read fail although bytes arrived; gcount
    // keeps them from being lost.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > kMaxWavBytes) {
            throw WavError(path + ": " + tooLarge);
        }
    }
    // The loop ends at the end of the file and on a read error alike; bad() tells the error apart,
    // so a partial read is not parsed.
    if (file.bad()) {
        throw WavError(path + ": it cannot be read");
    }
    try {
        return readingFromWav(bytes);
    } catch (const WavError& refusal) {
        // The parser knows only bytes, so the path is put before its reason here, as in the
        // refusals above.
        throw WavError(path + ": " + refusal.what());
    }
}

}  // namespace parlivo
