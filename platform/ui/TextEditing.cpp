/*
 * Holds the text arithmetic behind editing. Positions and lengths are in UTF-16 units while the
 * strings are UTF-8, so offsets are converted through the text helpers and must not be used as
 * byte indexes.
 */
#include "platform/ui/TextEditing.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/core/TextCharacters.h"
#include "platform/ui/CodePoints.h"

namespace parlivo::ui {

void replaceUtf16Range(std::string& text, std::size_t& length, Range range, const std::string& replacement) {
    const std::size_t start = std::min(range.location, length);
    if (start == length) {
        text += replacement;
        length += text::utf16Length(replacement);
        return;
    }
    // With "abc" and the range {1, 5}, the end is cut from 6 to 3, so "bc" is replaced.
    const std::size_t end = std::clamp(range.end(), start, length);
    text = text::utf16Substring(text, 0, start) + replacement + text::utf16Substring(text, end, length - end);
    // Counted again: a range that cuts a character in half leaves that character out.
    length = text::utf16Length(text);
}

Range lastCharacterRange(const std::string& text) {
    const std::string_view whole(text);
    const std::size_t start = text::lastCharacterStart(whole);
    return {text::utf16Length(whole.substr(0, start)), text::utf16Length(whole.substr(start))};
}

// Splits by code point, unlike lastCharacterRange: an emoji with a skin tone is typed as two
// keystrokes but deleted as one character.
std::vector<std::string> keystrokesOf(const std::string& text) {
    std::vector<std::string> keystrokes;
    for (const CodePoint& character : decodeCodePoints(text)) {
        keystrokes.push_back(text.substr(character.byteStart, character.byteLength));
    }
    return keystrokes;
}

// Counts code points too, so that same emoji shows as two dots.
std::string secureDots(const std::string& text) {
    std::string dots;
    for (std::size_t count = decodeCodePoints(text).size(); count > 0; --count) {
        dots += "\u2022";
    }
    return dots;
}

}  // namespace parlivo::ui
