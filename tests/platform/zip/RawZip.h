#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace parlivo::testing {

// An entry written exactly as given, whatever a careful writer would refuse.
struct RawEntry {
    // `unixMode`: the Unix type and permissions, kept in the high half of the external
    // attributes; `declaredSize`: the uncompressed size the headers claim, when it is to differ
    // from the real one.
    RawEntry(std::string name, std::string bytes, std::uint32_t unixMode = S_IFREG | 0644,
             std::optional<std::uint64_t> declaredSize = std::nullopt)
        : name(std::move(name)), bytes(std::move(bytes)), unixMode(unixMode), declaredSize(declaredSize) {}

    std::string name;
    std::string bytes;
    std::uint32_t unixMode;
    std::optional<std::uint64_t> declaredSize;
    // The general purpose flags (0x800: the name is UTF-8), and the extra field of both headers.
    std::uint16_t flags = 0;
    std::string extra;
};

// Appends `value` as the 2 or 4 little-endian bytes zip stores numbers as.
void put16(std::string& bytes, std::uint64_t value);
void put32(std::string& bytes, std::uint64_t value);

// The bytes as a raw deflate stream, at the best compression.
std::string deflateRaw(const std::string& bytes);

// Writes the entries, deflated, straight through minizip.
void writeRawZip(const std::string& path, const std::vector<RawEntry>& entries);

}  // namespace parlivo::testing
