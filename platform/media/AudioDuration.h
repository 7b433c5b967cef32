#pragma once

#include <optional>
#include <string_view>

namespace parlivo {

// The playing time of a file's bytes in seconds: the samples of its MPEG audio frames (after
// an ID3v2 tag), or a WAV file's data size over its byte rate. None when the bytes are neither;
// a read never goes past the bytes given.
std::optional<double> audioDuration(std::string_view bytes);

}  // namespace parlivo
