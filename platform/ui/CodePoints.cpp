/*
 * Splits UTF-8 text into code points, each with its position in bytes and in UTF-16 units, and
 * sorts single characters into the classes used for widths and line breaks. The two parts share no
 * state: decoding walks the text once, and classification is a pure function of one character.
 */
#include "platform/ui/CodePoints.h"

#include <cstdint>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace parlivo::ui {

std::vector<CodePoint> decodeCodePoints(std::string_view utf8) {
    std::vector<CodePoint> result;
    // Each code point takes at least one byte, so the byte count is enough room and the vector
    // never regrows.
    result.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t index = 0;
    std::size_t utf16 = 0;
    while (index < length) {
        const std::int32_t start = index;
        UChar32 value;
        // Moves index past the sequence and yields a negative value if it is ill-formed. The bad
        // bytes still count in byteLength, so the positions leave no gaps.
        U8_NEXT(bytes, index, length, value);
        if (value < 0) {
            value = 0xFFFD;
        }
        // For "a", U+1F600 and "b" the byte starts are 0, 1 and 5 and the UTF-16 starts are 0, 1
        // and 3, since the middle one takes four bytes but two units.
        const auto units = static_cast<std::size_t>(U16_LENGTH(value));
        result.push_back({static_cast<char32_t>(value), static_cast<std::size_t>(start),
                          static_cast<std::size_t>(index - start), utf16, units});
        utf16 += units;
    }
    return result;
}

namespace {

bool inRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

bool isWide(char32_t c) {
    return inRange(c, 0x1100, 0x115F) || inRange(c, 0x2E80, 0xA4CF) || inRange(c, 0xAC00, 0xD7A3) ||
           inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFE30, 0xFE4F) || inRange(c, 0xFF01, 0xFF60) ||
           inRange(c, 0xFFE0, 0xFFE6) || inRange(c, 0x1F000, 0x1FAFF) || inRange(c, 0x20000, 0x3FFFD);
}

bool isZeroWidth(char32_t c) {
    return inRange(c, 0x0300, 0x036F) || inRange(c, 0x200B, 0x200F) || c == 0x2060 || c == 0xFEFF ||
           inRange(c, 0xFE00, 0xFE0F);
}

}  // namespace

CharacterClass classifyCharacter(char32_t c) {
    // Characters are judged singly, so "\r\n" gives two LineBreaks and a caller that wants one
    // line end must pair them.
    if (c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029) {
        return CharacterClass::LineBreak;
    }
    if (c == ' ') {
        return CharacterClass::Space;
    }
    if (c == '\t') {
        return CharacterClass::Tab;
    }
    if (c == 0xA0) {
        return CharacterClass::NoBreakSpace;
    }
    if (inRange(c, 'A', 'Z')) {
        return CharacterClass::Upper;
    }
    if (inRange(c, 'a', 'z') || inRange(c, '0', '9')) {
        return CharacterClass::LowerOrDigit;
    }
    switch (c) {
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '"':
        case '!':
        case '|':
        case '`':
            return CharacterClass::Narrow;
        default:
            break;
    }
    // U+3000, the ideographic space, lies in one of these ranges and so counts as Wide, not as
    // Space.
    if (isWide(c)) {
        return CharacterClass::Wide;
    }
    if (isZeroWidth(c)) {
        return CharacterClass::ZeroWidth;
    }
    return CharacterClass::Other;
}

}  // namespace parlivo::ui
