#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parlivo::ui {

// One character (code point) of a UTF-8 text with where it lies in bytes and in UTF-16 units.
// Ill-formed UTF-8 reads as U+FFFD, one per ill-formed sequence, as the text helpers read it.
struct CodePoint {
    char32_t value = 0;
    std::size_t byteStart = 0;
    std::size_t byteLength = 0;
    std::size_t utf16Start = 0;
    std::size_t utf16Length = 0;

    std::size_t byteEnd() const { return byteStart + byteLength; }
    std::size_t utf16End() const { return utf16Start + utf16Length; }
};

std::vector<CodePoint> decodeCodePoints(std::string_view utf8);

// The classes of the font model (Font.h) and of line breaking (TextLayout.h).
enum class CharacterClass {
    Wide,          // CJK, full-width, emoji: 1.0 and a break on either side
    Upper,         // A … Z: 0.65
    LowerOrDigit,  // a … z, 0 … 9: 0.55
    Space,         // a space lines may break after: 0.3
    NoBreakSpace,  // U+00A0: 0.3, part of its word
    Narrow,        // . , : ; ' " ! | `: 0.3
    Tab,           // 1.2, lines may break after it
    ZeroWidth,     // combining marks, zero-width characters, variation selectors: 0
    LineBreak,     // '\n', '\r', U+0085, U+2028, U+2029: 0, ends a line
    Other,         // 0.6
};

CharacterClass classifyCharacter(char32_t character);

}  // namespace parlivo::ui
