#include "foundation/views/UIColorHex.h"

#include <optional>

#include "platform/core/Text.h"

namespace parlivo::UIColorHex {

namespace {

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Reads a pair of characters as a hex number: no leading digit reads as 0, and reading stops
// at the first character that is not a digit. A pair that cuts a character of two units in
// half comes out shorter.
unsigned readPair(const std::string& pair) {
    const auto high = pair.empty() ? std::nullopt : hexDigit(pair[0]);
    if (!high) {
        return 0;
    }
    const auto low = pair.size() < 2 ? std::nullopt : hexDigit(pair[1]);
    return low ? *high * 16 + *low : *high;
}

std::string upperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

ui::Color colorMainBg() {
    return colorWithHex_alpha(0xEEEEEE, 1);
}

ui::Color colorSeparateLine() {
    return colorWithHex_alpha(0xE7E7E7, 1);
}

ui::Color colorSeparateLine2() {
    return colorWithHex_alpha(0xE6E6E6, 1);
}

ui::Color colorNaviLine() {
    return colorWithHex_alpha(0xDDDDDD, 1);
}

ui::Color colorNaviBg() {
    return colorWithHex_alpha(0xF8F8F8, 1);
}

ui::Color colorNaviTintBg() {
    return colorWithHex_alpha(0x2185D5, 1);
}

ui::Color colorFontDark() {
    return colorWithHex_alpha(0x333333, 1);
}

ui::Color colorFontMiddle() {
    return colorWithHex_alpha(0x666666, 1);
}

ui::Color colorFontLight() {
    return colorWithHex_alpha(0xA5A5A5, 1);
}

ui::Color colorWithHex_alpha(std::uint32_t hex, double alpha) {
    return ui::Color::colorWithRed_green_blue_alpha(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0,
                                                    (hex & 0xFF) / 255.0, alpha);
}

ui::Color colorWithHexString_alpha(const std::string& text, double alpha) {
    // Lengths count characters (UTF-16 units), not bytes: six non-ASCII characters still make
    // a six-character colour whose pairs read as 0.
    std::string hex = upperCased(text::trimmed(text));
    if (text::utf16Length(hex) < 6) {
        return ui::Color::clearColor();
    }
    if (hex.starts_with("0X")) {
        hex.erase(0, 2);
    }
    if (hex.starts_with("#")) {
        hex.erase(0, 1);
    }
    if (text::utf16Length(hex) != 6) {
        return ui::Color::clearColor();
    }
    // Pairs are taken by character; a non-ASCII character is never a hex digit, so looking at
    // its first byte is enough.
    const auto component = [&hex](std::size_t index) {
        return readPair(text::utf16Substring(hex, index * 2, 2)) / 255.0;
    };
    return ui::Color::colorWithRed_green_blue_alpha(component(0), component(1), component(2), alpha);
}

ui::Color colorWithHexString(const std::string& text) {
    return colorWithHexString_alpha(text, 1);
}

}  // namespace parlivo::UIColorHex
