#pragma once

#include <cstdint>
#include <string_view>

namespace parlivo::zip64 {

// The 32-bit value a central directory header holds where the real one is in the entry's ZIP64
// extended information extra field.
inline constexpr std::uint64_t kMarker = 0xFFFFFFFF;

// The central directory fields that the ZIP64 extra field can replace.
struct EntrySizes {
    std::uint64_t uncompressed = 0;
    std::uint64_t compressed = 0;
    std::uint64_t localHeaderOffset = 0;
};

// Replaces each of `sizes` that holds the marker with its value from the extra field (header
// 0x0001) in `extra`, which holds, in this order, a value for each field that is marked and
// only for those. A marked value the extra field lacks stays as it is: it may really be
// 4,294,967,295.
void readExtendedSizes(std::string_view extra, EntrySizes& sizes);

}  // namespace parlivo::zip64
