#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace parlivo::md5 {

// The 16-byte MD5 digest of `size` bytes. Computed here rather than by the cryptography
// library: book file names are digests, and opening a book should not pay that library's
// loading and start-up for a few dozen of them.
std::array<std::uint8_t, 16> digest(const std::uint8_t* data, std::size_t size);

}  // namespace parlivo::md5
