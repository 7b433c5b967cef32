#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace parlivo::zipextra {

// `count` bytes of `bytes` from `at` as the little-endian number zip stores them as.
std::uint64_t littleEndian(std::string_view bytes, std::size_t at, std::size_t count);

// The data of the first field with header `id` in an entry's extra field: a run of fields, each
// a 2-byte header ID and a 2-byte size before its data. None when there is no such field before
// one whose size reaches past the end: nothing of that one or after it is read.
std::optional<std::string_view> findField(std::string_view extra, std::uint16_t id);

}  // namespace parlivo::zipextra
