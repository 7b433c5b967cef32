#include "foundation/views/UIColorHex.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using ui::Color;

TEST(UIColorHexTest, PaletteValues) {
    const std::pair<Color, const char*> palette[] = {
        {UIColorHex::colorMainBg(), "#EEEEEE"},        {UIColorHex::colorSeparateLine(), "#E7E7E7"},
        {UIColorHex::colorSeparateLine2(), "#E6E6E6"}, {UIColorHex::colorNaviLine(), "#DDDDDD"},
        {UIColorHex::colorNaviBg(), "#F8F8F8"},        {UIColorHex::colorNaviTintBg(), "#2185D5"},
        {UIColorHex::colorFontDark(), "#333333"},      {UIColorHex::colorFontMiddle(), "#666666"},
        {UIColorHex::colorFontLight(), "#A5A5A5"},
    };
    for (const auto& [color, hex] : palette) {
        EXPECT_EQ(color.hexString(), hex);
    }
}

TEST(UIColorHexTest, ColorWithHexReadsTheLowTwentyFourBits) {
    EXPECT_EQ(UIColorHex::colorWithHex_alpha(0x333333, 1), UIColorHex::colorFontDark());
    EXPECT_EQ(UIColorHex::colorWithHex_alpha(0xFF2185D5, 1), UIColorHex::colorNaviTintBg());

    const Color half = UIColorHex::colorWithHex_alpha(0x0080FF, 0.5);
    EXPECT_DOUBLE_EQ(half.red(), 0);
    EXPECT_DOUBLE_EQ(half.green(), 128 / 255.0);
    EXPECT_DOUBLE_EQ(half.blue(), 1);
    EXPECT_DOUBLE_EQ(half.alpha(), 0.5);
}

TEST(UIColorHexTest, ColorWithHexString) {
    const Color blue = UIColorHex::colorNaviTintBg();
    const Color clear = Color::clearColor();
    const std::pair<std::string, Color> cases[] = {
        {"#2185d5", blue},
        {"0x2185D5", blue},
        {"0X2185d5", blue},
        {"2185D5", blue},
        {" \t2185D5\n ", blue},
        {"\u30002185D5\u3000", blue},  // Unicode blanks are trimmed too
        {"#FFF", clear},
        {"12345", clear},
        {"", clear},
        {"#1234567", clear},
        {"0x#2185D5", blue},  // the two prefixes may come together, in this order
        {"#0x2185D5", clear},
        {"2185D5FF", clear},
        // A pair that does not start with a hex digit reads as 0; one that does stops at the
        // first other character.
        {"#G1F1F1", UIColorHex::colorWithHex_alpha(0x00F1F1, 1)},
        {"#1GFFFF", UIColorHex::colorWithHex_alpha(0x01FFFF, 1)},
        // Six characters, not six bytes.
        {"中文字符测试", Color::colorWithRed_green_blue_alpha(0, 0, 0, 1)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(UIColorHex::colorWithHexString(text), expected) << text;
    }
    EXPECT_EQ(UIColorHex::colorWithHexString_alpha("#2185D5", 0.3), blue.colorWithAlphaComponent(0.3));
    // The clear colour stays clear whatever the alpha asked for.
    EXPECT_EQ(UIColorHex::colorWithHexString_alpha("#FFF", 1), clear);
}

}  // namespace
}  // namespace parlivo
