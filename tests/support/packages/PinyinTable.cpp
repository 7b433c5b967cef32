/*
 * Builds a binary table of readings, laid out as entry count, block size, one offset per character
 * and a block of zero-terminated strings, and damages a good table in one chosen way for tests of
 * its reader.
 */
#include "tests/support/packages/PinyinTable.h"

#include <vector>

namespace parlivo::testing {

namespace {

constexpr int kCount = 20902;
// The range runs from U+4E00 to U+9FA5.
constexpr char16_t kFirst = 0x4E00;

// Writes the low byte first; -4 becomes FC FF FF FF.
void putInt(std::string& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    }
}

void setInt(std::string& bytes, std::size_t at, std::int32_t value) {
    std::string replacement;
    putInt(replacement, value);
    bytes.replace(at, 4, replacement);
}

}  // namespace

// Characters must lie inside the range, as the index is not checked. For 张 (U+5F20) alone, entry
// 4384 holds offset 1 and the block is 7 bytes long.
std::string pinyinTable(const std::map<char16_t, std::string>& readings) {
    std::string block(1, '\0');  // offset 0: no reading
    std::vector<std::int32_t> offsets(kCount, 0);
    for (const auto& [character, reading] : readings) {
        offsets[static_cast<std::size_t>(character - kFirst)] = static_cast<std::int32_t>(block.size());
        block += reading;
        block += '\0';
    }
    std::string bytes;
    putInt(bytes, kCount);
    putInt(bytes, static_cast<std::int32_t>(block.size()));
    for (const auto offset : offsets) {
        putInt(bytes, offset);
    }
    return bytes + block;
}

std::string corruptPinyinTable(PinyinTableFault fault) {
    auto bytes = pinyinTable({{u'张', "zhang"}});
    const std::size_t firstOffset = 8;
    switch (fault) {
        case PinyinTableFault::WrongCount:
            setInt(bytes, 0, kCount - 1);
            break;
        case PinyinTableFault::ShortHeader:
            bytes.resize(6);
            break;
        case PinyinTableFault::CutBlock:
            // Leaves 4 of the block's 7 bytes while the header still says 7.
            bytes.resize(bytes.size() - 3);
            break;
        case PinyinTableFault::OffsetOutside:
            // Entry 5 sits at byte 28; its new offset lies far beyond the block.
            setInt(bytes, firstOffset + 4 * 5, 1 << 20);
            break;
        case PinyinTableFault::NegativeOffset:
            setInt(bytes, firstOffset + 4 * 5, -4);
            break;
        case PinyinTableFault::UnterminatedBlock:
            // Overwrites the last terminator, so the sizes still agree.
            bytes.back() = 'g';
            break;
    }
    return bytes;
}

}  // namespace parlivo::testing
