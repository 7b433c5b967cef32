#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Data.h"

// Raw recordings as the speech evaluator leaves them for the MP3 conversion.
namespace parlivo::testing {

inline constexpr int kRecordingSampleRate = 16000;
inline constexpr std::size_t kRecordingHeaderSize = 4096;

// Mono samples at 16 kHz that read like speech: words of a voiced sound (a 180 Hz tone with
// two overtones, rising and falling) of 250 to 400 ms, 150 ms apart. The same on every call.
std::vector<std::int16_t> readingSamples(double seconds);

// The samples as 16-bit little-endian bytes.
Data pcmBytes(const std::vector<std::int16_t>& samples);

// A recording file: a 4096-byte header (a pattern that would be heard if it were encoded),
// then the samples.
Data rawRecording(const std::vector<std::int16_t>& samples);

}  // namespace parlivo::testing
