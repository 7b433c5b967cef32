#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace parlivo {

// A recording on disk: a header of 4096 bytes, then 16-bit little-endian mono samples at 16 kHz.
// The header is a WAV header whose data chunk begins at byte 4096 (a padding chunk fills the
// rest), so the file plays as it is and the MP3 conversion finds the samples where it starts
// reading.
class RecordingFile {
  public:
    static constexpr std::size_t kHeaderSize = 4096;

    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile();

    // Creates or empties the file and writes the header. False when it cannot be written.
    bool open(const std::string& path);
    // False when the samples could not all be written.
    bool append(const std::vector<std::int16_t>& samples);
    // Writes the sizes into the header and closes the file. False when that fails.
    bool close();

  private:
    std::FILE* file_ = nullptr;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace parlivo
