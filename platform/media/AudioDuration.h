#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlivo {

// The playing time of a file's bytes in seconds: the samples of its MPEG audio frames (after
// an ID3v2 tag) or of its AAC frames (ADTS), or a WAV file's data size over its byte rate. None when the
// bytes are neither; a read never goes past the bytes given.
std::optional<double> audioDuration(std::string_view bytes);

// The playing time of the file at `path`, as a media asset reads it from the file's header and
// frames. None when the file is missing, unreadable or of neither kind.
std::optional<double> audioFileDuration(const std::string& path);

}  // namespace parlivo
