#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace parlivo::testing {

// The bytes of a romanisation table: readings of the given characters (U+4E00 to U+9FA5),
// every other character without one.
std::string pinyinTable(const std::map<char16_t, std::string>& readings);

// Ways a table can be broken.
enum class PinyinTableFault {
    WrongCount,         // the header declares 20901 characters
    ShortHeader,        // 6 bytes
    CutBlock,           // the string block is shorter than declared
    OffsetOutside,      // one offset points past the block
    NegativeOffset,     // one offset is negative
    UnterminatedBlock,  // the block's last string has no NUL
};
std::string corruptPinyinTable(PinyinTableFault fault);

}  // namespace parlivo::testing
