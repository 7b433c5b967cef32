#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace parlivo {

// Why a WAV file cannot be heard, in words for the person who named it.
class WavError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// WAV files come from outside: the reader takes at most this many bytes.
inline constexpr std::size_t kMaxWavBytes = 16u << 20;
// What the readings are brought to: 16-bit mono at 16 kHz.
inline constexpr int kReadingSampleRate = 16000;

// The samples of a 16-bit PCM WAV file, mono or stereo at 8 to 96 kHz, as 16 kHz mono: the
// channels averaged, the rate changed by linear interpolation (no filter: what is heard is
// measured for loudness only). Plain and extensible format chunks are read, and RF64 files (not
// big-endian RIFX ones). Every
// chunk's size is checked against the bytes that are left before it is read; a data chunk whose
// size was left unknown (0xFFFFFFFF, by a writer on a pipe) runs to the end of the file.
// WavError saying why the bytes are refused.
std::vector<std::int16_t> readingFromWav(std::string_view bytes);

// The same for a file: its size is checked before it is read, and the read stops past
// kMaxWavBytes, so a file that grows meanwhile is refused too.
std::vector<std::int16_t> readingFromWavFile(const std::string& path);

}  // namespace parlivo
