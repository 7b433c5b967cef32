/*
 * Measures text by a fixed table instead of real glyph data. Each character is classified, its
 * class gives a fraction of the point size, and the bold flag scales the result. widthOfText sums
 * these advances itself, while sizeOfText and boundingSizeWithSize hand the text and this font to
 * TextLayout. Measuring reads the size and the bold flag; the name matters only for choosing that
 * flag in fontWithName_size and for description.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/ui/CodePoints.h"
#include "platform/ui/TextLayout.h"

namespace parlivo::ui {

namespace {

constexpr double kBoldFactor = 1.05;

double advanceFraction(CharacterClass characterClass) {
    switch (characterClass) {
        case CharacterClass::Wide:
            return 1.0;
        case CharacterClass::Upper:
            return 0.65;
        case CharacterClass::LowerOrDigit:
            return 0.55;
        case CharacterClass::Space:
        case CharacterClass::NoBreakSpace:
        case CharacterClass::Narrow:
            return 0.3;
        case CharacterClass::Tab:
            return 1.2;
        case CharacterClass::ZeroWidth:
        case CharacterClass::LineBreak:
            return 0;
        case CharacterClass::Other:
            return 0.6;
    }
    // Reached only by a value outside the cases above, which then measures like Other.
    return 0.6;
}

// Matches substrings after lowering the case, so a weight word inside a longer word counts too.
// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of non-ASCII names can be.
bool nameIsBold(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* weight : {"bold", "heavy", "black"}) {  // "semibold" contains "bold"
        if (lower.find(weight) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

Font::Font(std::string name, double pointSize, bool bold)
    : name_(std::move(name)), pointSize_(pointSize), bold_(bold) {}

Font Font::systemFontOfSize(double pointSize) {
    return Font(kSystemFontName, pointSize, false);
}

Font Font::boldSystemFontOfSize(double pointSize) {
    return Font(kBoldSystemFontName, pointSize, true);
}

Font Font::italicSystemFontOfSize(double pointSize) {
    return Font(kItalicSystemFontName, pointSize, false);
}

Font Font::fontWithName_size(std::string name, double pointSize) {
    // Read before the name is moved from in the next line.
    const bool bold = nameIsBold(name);
    return Font(std::move(name), pointSize, bold);
}

Font Font::fontWithSize(double pointSize) const {
    return Font(name_, pointSize, bold_);
}

double Font::lineHeight() const {
    // At 17 points, 20.4 becomes 21.
    return std::ceil(pointSize_ * 1.2);
}

double Font::advanceOf(char32_t codePoint) const {
    const double advance = advanceFraction(classifyCharacter(codePoint)) * pointSize_;
    // A bold "A" at 20 points is 0.65 × 20 = 13, then 13.65.
    return bold_ ? advance * kBoldFactor : advance;
}

// Treats the text as one run: "ab\ncd" at 10 points gives 22, where its widest line is only 11.
double Font::widthOfText(std::string_view utf8) const {
    double width = 0;
    for (const CodePoint& character : decodeCodePoints(utf8)) {
        width += advanceOf(character.value);
    }
    return width;
}

Size Font::sizeOfText(std::string_view utf8) const {
    return TextLayout::layout(utf8, *this, {0, 0}, 0, LineBreakMode::Clip).size;
}

Size Font::boundingSizeWithSize(std::string_view utf8, Size limit) const {
    return TextLayout::layout(utf8, *this, limit, 0, LineBreakMode::WordWrap).size;
}

// Compares whole names, so a font made by fontWithName_size with a system name reads the same as
// the system font.
std::string Font::description() const {
    std::string size = valueDescription(Value(pointSize_));
    if (name_ == kSystemFontName) {
        return "system " + size;
    }
    if (name_ == kBoldSystemFontName) {
        return "bold " + size;
    }
    if (name_ == kItalicSystemFontName) {
        return "italic " + size;
    }
    return name_ + " " + size;
}

}  // namespace parlivo::ui
