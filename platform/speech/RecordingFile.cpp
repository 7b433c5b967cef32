/*
 * Writes a WAV recording as it grows. open writes a header with a data size of 0, append adds
 * samples and counts their bytes, and close returns to the start and writes the header again with
 * the final size. Both headers have the same length, so the second covers the first exactly and no
 * sample moves.
 */
#include "platform/speech/RecordingFile.h"

#include "platform/media/LittleEndian.h"
#include "platform/media/WavReader.h"

namespace parlivo {
namespace {

// RIFF and WAVE (12 bytes), the format chunk (24), a padding chunk, then the data chunk's own
// 8 bytes, so that the samples begin at kHeaderSize.
constexpr std::uint32_t kFormatEnd = 12 + 24;
// 4096 - 36 - 8 - 8 gives 4044; the eights are the id and size fields of the padding chunk and of
// the data chunk.
constexpr std::uint32_t kPaddingSize = RecordingFile::kHeaderSize - kFormatEnd - 8 - 8;

std::string header(std::uint32_t dataBytes) {
    namespace le = little_endian;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own id and size field: 32000 bytes of samples give 36088.
    le::append32(bytes, static_cast<std::uint32_t>(RecordingFile::kHeaderSize) - 8 + dataBytes);
    bytes += "WAVEfmt ";
    le::append32(bytes, 16);
    le::append16(bytes, 1);  // PCM
    le::append16(bytes, 1);  // mono
    le::append32(bytes, kReadingSampleRate);
    le::append32(bytes, kReadingSampleRate * 2);  // bytes a second
    le::append16(bytes, 2);                       // bytes a frame
    le::append16(bytes, 16);                      // bits a sample
    bytes += "JUNK";
    le::append32(bytes, kPaddingSize);
    bytes.append(kPaddingSize, '\0');
    bytes += "data";
    le::append32(bytes, dataBytes);
    return bytes;
}

bool writeAll(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

RecordingFile::~RecordingFile() {
    close();
}

bool RecordingFile::open(const std::string& path) {
    // Finishes a recording still open, sizes included, before its handle is replaced.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    dataBytes_ = 0;
    if (!file_) {
        return false;
    }
    if (!writeAll(file_, header(0))) {
        close();
        return false;
    }
    return true;
}

bool RecordingFile::append(const std::vector<std::int16_t>& samples) {
    if (!file_) {
        return false;
    }
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const auto sample : samples) {
        little_endian::append16(bytes, static_cast<std::uint16_t>(sample));
    }
    dataBytes_ += static_cast<std::uint32_t>(bytes.size());
    return writeAll(file_, bytes);
}

bool RecordingFile::close() {
    if (!file_) {
        return true;
    }
    const bool written = std::fseek(file_, 0, SEEK_SET) == 0 && writeAll(file_, header(dataBytes_));
    // Runs even when the header could not be rewritten, so the handle is released. Buffered bytes
    // may fail to reach the disk only here, so this result counts too.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return written && closed;
}

}  // namespace parlivo
