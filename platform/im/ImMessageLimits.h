#pragma once

#include <cstddef>

namespace parlivo {

// The largest message text and the largest content of a custom message (its attachment's JSON
// text) the messaging service takes, in bytes; it refuses a larger one with kImErrorTooLarge.
inline constexpr std::size_t kImMaxMessageTextBytes = 64 * 1024;
inline constexpr std::size_t kImMaxCustomAttachmentBytes = 64 * 1024;
inline constexpr int kImErrorTooLarge = 413;

}  // namespace parlivo
