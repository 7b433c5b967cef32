/*
 * Works out how long a sound lasts from its bytes, without decoding it. WAV, MPEG layer III and
 * ADTS AAC are tried in turn, and each parser answers none when the bytes are not its format,
 * which passes them to the next. WAV divides the data size by the byte rate; the other two walk
 * from frame header to frame header and add up the durations, stopping at the first thing that is
 * not a valid header.
 */
#include "platform/media/AudioDuration.h"

#include <array>
#include <cstdint>
#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/media/LittleEndian.h"

namespace parlivo {
namespace {

using little_endian::byteAt;

std::optional<double> wavDuration(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = little_endian::read32(bytes, at + 4);
        if (id == "fmt " && at + 20 <= bytes.size()) {
            // The byte rate sits 8 bytes into the chunk's content, after its 8-byte header. It
            // must come before the data chunk, or there is nothing to divide by.
            byteRate = little_endian::read32(bytes, at + 16);
        } else if (id == "data") {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // The size in the header may exceed what is there: at 16,000 bytes per second, a claim
            // of 48,000 with 32,000 present gives 2 seconds.
            const std::uint64_t available = bytes.size() - at - 8;
            return static_cast<double>(size < available ? size : available) / byteRate;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// Bit rates in kbit/s by [MPEG-1][layer III or II/I] index; sample rates by version.
constexpr std::array<int, 16> kBitratesV1L3{0,   32,  40,  48,  56,  64,  80,  96,
                                            112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kBitratesV2L3{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<int, 3> kSampleRatesV1{44100, 48000, 32000};

std::optional<double> mpegDuration(std::string_view bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 10 && bytes.substr(0, 3) == "ID3") {
        // The tag size uses 7 bits of each byte: 0, 0, 2, 1 means 2 × 128 + 1 = 257, so the frames
        // start at 267.
        const std::size_t tagSize = (byteAt(bytes, 6) & 0x7F) << 21 | (byteAt(bytes, 7) & 0x7F) << 14 |
                                    (byteAt(bytes, 8) & 0x7F) << 7 | (byteAt(bytes, 9) & 0x7F);
        at = 10 + tagSize;
    }
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= bytes.size()) {
        const std::uint32_t header = byteAt(bytes, at) << 24 | byteAt(bytes, at + 1) << 16 |
                                     byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3);
        if ((header & 0xFFE00000u) != 0xFFE00000u) {
            break;
        }
        const std::uint32_t version = (header >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const std::uint32_t layer = (header >> 17) & 3;    // 1: layer III
        const std::uint32_t bitrateIndex = (header >> 12) & 15;
        const std::uint32_t rateIndex = (header >> 10) & 3;
        if (version == 1 || layer != 1 || rateIndex == 3) {
            break;
        }
        const bool mpeg1 = version == 3;
        const int bitrate = (mpeg1 ? kBitratesV1L3 : kBitratesV2L3)[bitrateIndex] * 1000;
        // MPEG-2 halves the rate and MPEG-2.5 quarters it: 44100, 22050, 11025.
        const int sampleRate = kSampleRatesV1[rateIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
        if (bitrate == 0) {
            break;
        }
        const int samples = mpeg1 ? 1152 : 576;
        // The last term is the padding bit. At 128 kbit/s and 44,100 Hz, 144 × 128000 / 44100
        // gives 417 bytes, or 418 when padded.
        const std::size_t length =
            static_cast<std::size_t>(samples / 8 * bitrate / sampleRate) + ((header >> 9) & 1);
        seconds += static_cast<double>(samples) / sampleRate;
        ++frames;
        at += length;
    }
    if (frames == 0) {
        return std::nullopt;
    }
    return seconds;
}

// Sample rates of AAC by the ADTS header's index; 13 to 15 are not used.
constexpr std::array<int, 13> kAdtsSampleRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                               22050, 16000, 12000, 11025, 8000,  7350};

// AAC in ADTS frames: each header (a 12-bit sync word and layer 0) gives the frame's length and
// its 1,024-sample blocks.
std::optional<double> adtsDuration(std::string_view bytes) {
    std::size_t at = 0;
    double seconds = 0;
    int frames = 0;
    while (at + 7 <= bytes.size()) {
        // The mask ignores the version and checksum bits but keeps the layer, so 0xF1 and 0xF9
        // pass while the 0xFB of an MP3 does not.
        if (byteAt(bytes, at) != 0xFF || (byteAt(bytes, at + 1) & 0xF6) != 0xF0) {
            break;
        }
        const std::uint32_t rateIndex = (byteAt(bytes, at + 2) >> 2) & 15;
        const std::size_t length =
            (byteAt(bytes, at + 3) & 3) << 11 | byteAt(bytes, at + 4) << 3 | byteAt(bytes, at + 5) >> 5;
        const std::uint32_t blocks = (byteAt(bytes, at + 6) & 3) + 1;
        // The length includes the 7-byte header. A smaller one is invalid, and zero would keep the
        // loop in place forever.
        if (rateIndex >= kAdtsSampleRates.size() || length < 7) {
            break;
        }
        seconds += 1024.0 * blocks / kAdtsSampleRates[rateIndex];
        ++frames;
        at += length;
    }
    if (frames == 0) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

std::optional<double> audioDuration(std::string_view bytes) {
    if (const auto wav = wavDuration(bytes)) {
        return wav;
    }
    // ADTS data cannot be taken for MPEG here, since its layer bits are 0 and mpegDuration accepts
    // only 1.
    if (const auto mpeg = mpegDuration(bytes)) {
        return mpeg;
    }
    return adtsDuration(bytes);
}

std::optional<double> audioFileDuration(const std::string& path) {
    try {
        const auto bytes = fileio::readFile(path);
        return bytes ? audioDuration(*bytes) : std::nullopt;
    } catch (const std::system_error&) {
        return std::nullopt;  // a folder, or a file this process may not read
    }
}

}  // namespace parlivo
