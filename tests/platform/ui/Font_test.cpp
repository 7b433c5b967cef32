/*
 * Checks text measuring and line layout against widths worked out by hand. Each class of character
 * takes a fixed share of the point size, so most tests use a 10 point font, where 0.55 reads as
 * 5.5. The first tests ask Font alone for widths, heights and sizes; the later ones call
 * TextLayout to see the line texts, ranges and truncation that a plain size hides. The same
 * strings at the same widths go through both, so the two must agree. Each test builds its own font
 * and shares nothing.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

namespace parlivo::ui {
namespace {

// Reduces a layout to its line texts, so that a case can list what it expects in braces and a
// failure prints the strings.
std::vector<std::string> linesOf(const TextLayoutResult& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        lines.push_back(line.text);
    }
    return lines;
}

TEST(FontTest, AdvancesFollowTheCharacterClasses) {
    const Font font = Font::systemFontOfSize(10);
    struct Case {
        const char* text;
        double width;
    };
    const Case cases[] = {
        {"Hello", 6.5 + 4 * 5.5},     // upper 0.65, lower 0.55
        {"2026", 4 * 5.5},            // digits 0.55
        {"a b", 5.5 + 3 + 5.5},       // space 0.3
        {"a.b,", 5.5 + 3 + 5.5 + 3},  // narrow punctuation 0.3
        {"中文", 20},                 // CJK 1.0
        {"，。", 20},                 // full-width punctuation 1.0
        {"😀", 10},                    // emoji 1.0
        {"é-", 6 + 6},                // other 0.6
        {"e\u0301", 5.5},             // a combining mark takes no room
        {"\t", 12},                   // four spaces
    };
    for (const Case& c : cases) {
        // Compared within a few units in the last place, since shares such as 0.55 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(font.widthOfText(c.text), c.width) << c.text;
    }
    // Bold text is 5 percent wider: 10.5 against 10 for the same character.
    EXPECT_DOUBLE_EQ(Font::boldSystemFontOfSize(10).widthOfText("中"), 10.5);
    // Boldness follows from the font name, and Semibold counts as bold.
    EXPECT_TRUE(Font::fontWithName_size("PingFangSC-Semibold", 10).isBold());
    EXPECT_FALSE(Font::fontWithName_size("Helvetica", 10).isBold());
}

TEST(FontTest, LineHeightIsRoundedUp) {
    // The height is 1.2 times the size, taken up to a whole point; 12 and 18 are whole already and
    // must not gain a point.
    EXPECT_EQ(Font::systemFontOfSize(10).lineHeight(), 12);
    EXPECT_EQ(Font::systemFontOfSize(15).lineHeight(), 18);
    EXPECT_EQ(Font::systemFontOfSize(17).lineHeight(), 21);  // 20.4
    EXPECT_EQ(Font::systemFontOfSize(13).lineHeight(), 16);  // 15.6
}

TEST(FontTest, SingleLineSizeOfAsciiChineseAndMixedText) {
    const Font font = Font::systemFontOfSize(17);
    // The width, 11.05 + 9.35 = 20.4, stays unrounded while the height goes up to 21.
    EXPECT_EQ(font.sizeOfText("Hi"), (Size{0.65 * 17 + 0.55 * 17, 21}));
    EXPECT_EQ(font.sizeOfText("学习"), (Size{34, 21}));
    EXPECT_DOUBLE_EQ(font.sizeOfText("Hi学习").width, 0.65 * 17 + 0.55 * 17 + 34);
    // Empty text has no line at all, so its height is 0 and not one line height.
    EXPECT_EQ(font.sizeOfText(""), (Size{0, 0}));
    // Explicit breaks make lines; the widest counts; a final break adds no line.
    EXPECT_EQ(Font::systemFontOfSize(10).sizeOfText("ab\n中文字\r\nc\n"), (Size{30, 36}));
}

TEST(FontTest, WrapsWordsAtAWidthAndCjkAnywhere) {
    const Font font = Font::systemFontOfSize(10);
    struct Case {
        const char* what;
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // For the long word, three letters take 16.5 of the 20 points and a fourth would make 22. In
    // the last case "ab" fills 11 exactly, so the e moves down together with its mark, which has
    // no width of its own.
    const Case cases[] = {
        {"words stay whole", "hello world", 40, {"hello", "world"}},
        {"spaces hang at the end", "ab   cd", 12, {"ab", "cd"}},
        {"CJK breaks between any characters", "中文字符测试", 25, {"中文", "字符", "测试"}},
        {"a long word breaks by character", "abcdefghij", 20, {"abc", "def", "ghi", "j"}},
        {"Latin next to CJK", "ab中文cd", 25, {"ab中", "文cd"}},
        {"a character wider than the line still goes", "中中", 5, {"中", "中"}},
        {"explicit breaks", "a\n\nb", 100, {"a", "", "b"}},
        {"a combining mark stays on its letter", "abe\u0301", 11, {"ab", "e\u0301"}},
    };
    for (const Case& c : cases) {
        // A height of 0 and a line count of 0 both mean no limit, so only the width shapes these
        // lines.
        const auto layout = TextLayout::layout(c.text, font, {c.width, 0}, 0, LineBreakMode::WordWrap);
        EXPECT_EQ(linesOf(layout), c.lines) << c.what;
        // Empty lines have full height too: "a\n\nb" is 36 high.
        EXPECT_EQ(layout.size.height, 12.0 * c.lines.size()) << c.what;
    }
    // The width returned is that of the widest line, 5 * 5.5, not the 40 offered.
    EXPECT_EQ(font.boundingSizeWithSize("hello world", {40, 0}), (Size{27.5, 24}));
    EXPECT_EQ(font.boundingSizeWithSize("中文字符测试", {25, 0}), (Size{20, 36}));
}

TEST(FontTest, BoundingSizeAtAHeightKeepsTheLinesThatFit) {
    const Font font = Font::systemFontOfSize(10);
    // Three lines would need 36 of the 30 points, so two are kept, 24 high.
    EXPECT_EQ(font.boundingSizeWithSize("中文字符测试", {25, 30}), (Size{20, 24}));
    EXPECT_EQ(font.boundingSizeWithSize("中文字符测试", {25, 5}), (Size{20, 12}));  // one line at least
    EXPECT_EQ(font.boundingSizeWithSize("中文字符测试", {0, 12}),
              (Size{60, 12}));  // no width limit: one line
}

TEST(FontTest, LineRangesCountUtf16Units) {
    const auto layout =
        TextLayout::layout("😀ab cd", Font::systemFontOfSize(10), {22, 0}, 0, LineBreakMode::WordWrap);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "😀ab");
    EXPECT_EQ(layout.lines[0].range, (Range{0, 5}));  // the emoji is two units; the space hangs
    // The emoji counts 2, the letters 2 and the space 1, so this line starts at 5. The ranges
    // leave no gap, although the hanging space is missing from the first line's text.
    EXPECT_EQ(layout.lines[1].range, (Range{5, 2}));
}

TEST(FontTest, TruncationPutsTheEllipsisWhereTheModeSays) {
    const Font font = Font::systemFontOfSize(10);
    struct Case {
        LineBreakMode mode;
        const char* shown;
    };
    // 50 points: the ellipsis takes 6.
    for (const Case& c :
         {Case{LineBreakMode::TruncateTail, "hello wo…"}, Case{LineBreakMode::TruncateHead, "…lo world"},
          Case{LineBreakMode::TruncateMiddle, "hell…orld"}, Case{LineBreakMode::Clip, "hello wor"},
          Case{LineBreakMode::WordWrap, "hello"}}) {
        // The whole text is 58 wide. The tail case keeps 41.5 + 6 = 47.5, as one more letter would
        // make 53; the middle case uses 22 + 6 + 22, exactly 50, and that still fits.
        const auto layout = TextLayout::layout("hello world", font, {50, 0}, 1, c.mode);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].text, c.shown) << toString(c.mode);
        // Set for Clip and WordWrap as well, where no ellipsis shows that text was dropped.
        EXPECT_TRUE(layout.truncated);
        EXPECT_LE(layout.size.width, 50);
    }
    const auto fits = TextLayout::layout("hello", font, {50, 0}, 1, LineBreakMode::TruncateTail);
    EXPECT_FALSE(fits.truncated);
    EXPECT_EQ(linesOf(fits), std::vector<std::string>{"hello"});

    // The last line of several is the one cut.
    const auto twoLines = TextLayout::layout("中文字符测试", font, {25, 0}, 2, LineBreakMode::TruncateTail);
    // On the second line one character and the ellipsis take 16; a second character would make 26
    // of 25.
    EXPECT_EQ(linesOf(twoLines), (std::vector<std::string>{"中文", "字…"}));
}

TEST(FontTest, AttributedRunsMeasureWithTheirOwnFont) {
    AttributedString text("ab中");
    TextAttributes big;
    big.font = Font::systemFontOfSize(20);
    // The range is a start and a length, so only the third character gets 20 points; the first two
    // fall back on the font given to the layout.
    text.addAttributes(big, {2, 1});
    const auto layout =
        TextLayout::layout(text, Font::systemFontOfSize(10), {0, 0}, 0, LineBreakMode::WordWrap);
    EXPECT_EQ(layout.size, (Size{11 + 20, 24}));  // the tallest font sets the line height

    TextAttributes spaced;
    spaced.kern = 2;
    spaced.lineSpacing = 4;
    AttributedString kerned("ab\ncd", spaced);
    const auto withSpacing =
        TextLayout::layout(kerned, Font::systemFontOfSize(10), {0, 0}, 0, LineBreakMode::WordWrap);
    // Kerning follows the last letter too: 2 * 5.5 + 2 * 2 = 15. The line spacing stands between
    // the lines only, not below the last.
    EXPECT_EQ(withSpacing.size, (Size{15, 12 + 4 + 12}));
}

}  // namespace
}  // namespace parlivo::ui
