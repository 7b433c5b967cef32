/*
 * Checks the text helpers: counting and cutting by UTF-16 units, trimming, lenient reading of
 * numbers and flags, GB18030 sizes, conversion between encodings, and formatting. Most tests walk
 * a table of inputs and expected answers, with a scoped trace that shows the row's text, so a
 * failing row is reported and the rows after it still run. Ill-formed UTF-8 appears in several
 * tables, because the helpers must give a defined answer for it too.
 */
#include "platform/core/Text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using TextTest = testing::SandboxTest;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Lengths are UTF-16 code units, not bytes or characters. An emoji outside the BMP takes a
// surrogate pair, so "a😀b" is 1 + 2 + 1 = 4. In the last row the cut-short character, "z" and the
// whole character count one each, which makes 3.
TEST_F(TextTest, Utf16LengthCountsUnitsAndSurvivesInvalidUtf8) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"hello", 5},
        {"你好世界朋友", 6},
        {"😀", 2},
        {"a😀b", 4},
        {"\xFF", 1},        // a byte that never starts a character
        {"\x80\x80", 2},    // stray continuation bytes, one unit each
        {"ab\xE4\xB8", 3},  // a character cut short counts once
        {"\xE4\xB8z\xE4\xB8\xAD", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::utf16Length(c.text), c.length);
    }
}

// Start and length are UTF-16 units, and a range past the end is clipped. In "a😀b" the emoji fills
// units 1 and 2, so starting at 2 drops its second half and leaves "b" from unit 3. The row with
// the greatest size_t catches an unchecked start + length, since 1 + max wraps to 0. The literal
// "a\xFF" is split from "b" because a hex escape takes in every hex digit after it.
TEST_F(TextTest, Utf16SubstringCutsByUnitsAndNeverSplitsAPair) {
    const struct {
        std::string text;
        std::size_t start;
        std::size_t length;
        std::string expected;
    } cases[] = {
        {"hello", 1, 3, "ell"},
        {"你好世界", 2, 10, "世界"},
        {"a😀b", 1, 2, "😀"},
        {"a😀b", 1, 1, ""},  // half of the emoji is left out, not produced as a broken byte
        {"a😀b", 2, 2, "b"},
        {"abc", 5, 2, ""},
        {"abc", 1, std::numeric_limits<std::size_t>::max(), "bc"},
        {"a\xFF"
         "b",
         1, 1, kReplacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " from " + std::to_string(c.start));
        EXPECT_EQ(text::utf16Substring(c.text, c.start, c.length), c.expected);
    }
}

TEST_F(TextTest, TrimmedRemovesUnicodeWhiteSpaceAndLineBreaks) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"  abc  ", "abc"},
        {"\u3000中文\u3000", "中文"},  // full-width space
        {"\u00A0x\u00A0", "x"},        // no-break space
        {"\r\n\tx y\n\v\f", "x y"},    // inner space kept
        {"\u2028x\u0085\u2029", "x"},  // line and paragraph separators, NEL
        {"\u200Bx", "\u200Bx"},        // a zero-width space is not white space
        {" \xFF ", "\xFF"},            // a bad byte is content, left as it was
        {"", ""},
        {" \u3000\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::trimmed(c.text), c.expected);
        // The two helpers must agree: a text is blank exactly when trimming leaves nothing. The
        // lone bad byte and the zero-width space therefore make their rows not blank.
        EXPECT_EQ(text::isBlank(c.text), c.expected.empty());
    }
}

// White space and one sign may lead, then digits are read up to the first other character; without
// a digit the answer is 0. So "0x1A" stops at the x after 0, and "--5" has no digit behind its
// first sign. 9223372036854775808 is one above the range and is clamped, while the same digits
// with a minus are exactly the minimum.
TEST_F(TextTest, IntegerReadsAreLenientAndSaturate) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::string text;
        std::int64_t expected;
    } cases[] = {
        {"12", 12},
        {"  -34abc", -34},
        {"\n\u3000+7", 7},
        {"12.9", 12},
        {"abc", 0},
        {"", 0},
        {"--5", 0},
        {"0x1A", 0},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-99999999999999999999999", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::integerValue(c.text), c.expected);
    }
    // The 32-bit read clamps as well. Plain narrowing would turn 2147483648 into the minimum and
    // -2147483649 into the maximum, the opposite ends of the range.
    EXPECT_EQ(text::intValue("42"), 42);
    EXPECT_EQ(text::intValue("2147483648"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(text::intValue("-2147483649"), std::numeric_limits<std::int32_t>::min());
}

// An exponent counts only when digits follow it: "1e+" reads as 1, while " -2.25e2x" is -2.25 *
// 100 = -225. Infinity, NaN and hexadecimal forms, which strtod would accept, must read as 0 here.
TEST_F(TextTest, DoubleReadsTakeTheLeadingNumberInTheCLocale) {
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"1.5", 1.5},        {" -2.25e2x", -225.0},
        {".5", 0.5},         {"5.", 5.0},
        {"1e", 1.0},         {"1e+", 1.0},
        {"1e-2", 0.01},      {"1,5", 1.0},  // a comma is never a decimal point
        {"abc", 0.0},        {"", 0.0},
        {".", 0.0},          {"inf", 0.0},
        {"nan", 0.0},        {"0x10", 0.0},
        {"1e999", HUGE_VAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared exactly, so "1e-2" must give the very double of the literal 0.01 and not a
        // neighbour one rounding step away.
        EXPECT_EQ(text::doubleValue(c.text), c.expected);
    }
    EXPECT_EQ(text::floatValue("0.1"), 0.1f);
    EXPECT_EQ(text::floatValue("-3.25 apples"), -3.25f);
}

// In these rows white space, a sign and zeros are passed over, and the next character decides: Y
// or T in either case, or a digit from 1 to 9, means true. "0001" reaches the 1, while "0.5" stops
// at the point and is false.
TEST_F(TextTest, BoolValueAsThePlatformReadsIt) {
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"YES", true}, {"yes", true},  {"true", true}, {"T", true},    {" Y", true},  {"1", true},
        {"9", true},   {"0001", true}, {"-1", true},   {"+y", true},   {"NO", false}, {"false", false},
        {"0", false},  {"00", false},  {"0.5", false}, {"abc", false}, {"", false},   {"  ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::boolValue(c.text), c.expected);
    }
}

TEST_F(TextTest, Gb18030ByteLength) {
    EXPECT_EQ(text::gb18030ByteLength(""), 0u);
    EXPECT_EQ(text::gb18030ByteLength("abc"), 3u);
    // Four Chinese characters of two bytes each and two ASCII letters: 4 * 2 + 2 = 10.
    EXPECT_EQ(text::gb18030ByteLength("中a文b课本"), 10u);
    EXPECT_EQ(text::gb18030ByteLength("😀"), 4u);      // outside the BMP: four bytes
    EXPECT_EQ(text::gb18030ByteLength("a\xFF"), 5u);  // the bad byte is measured as U+FFFD
}

TEST_F(TextTest, TextsInOtherEncodings) {
    // "中’a" in GB18030: D6D0, A1AF, 61.
    const std::string gb18030(
        "\xD6\xD0\xA1\xAF"
        "a",
        5);
    EXPECT_EQ(text::encodedText("中’a", "gb18030"), gb18030);
    EXPECT_EQ(text::decodedText(gb18030, "gb18030"), "中’a");
    EXPECT_EQ(text::decodedText(gb18030, "GB18030"), "中’a") << "names as ICU matches them";
    EXPECT_EQ(text::encodedText("中’a", "utf-8"), "中’a");
    EXPECT_EQ(text::decodedText("a\xFF", "utf-8"), "a\uFFFD") << "a bad byte reads as a substitute";
    EXPECT_EQ(text::decodedText("", "gb18030"), "");
    // An unknown encoding is told apart from an empty result: it answers nullopt, even for an
    // empty text, where a known encoding gives an empty string.
    EXPECT_EQ(text::decodedText("abc", "no-such-encoding"), std::nullopt);
    EXPECT_EQ(text::encodedText("", "no-such-encoding"), std::nullopt);
}

TEST_F(TextTest, FormatUsesTheCLocaleAndAnyLength) {
    EXPECT_EQ(text::format("%.1f", 1.5), "1.5");
    EXPECT_EQ(text::format("%d/%s", 3, "第三课"), "3/第三课");
    EXPECT_EQ(text::format("%s", ""), "");
    // The formatted result is 5002 characters long, so a formatter that wrote into a small fixed
    // buffer would cut it.
    const std::string longText(5000, 'x');
    EXPECT_EQ(text::format("<%s>", longText.c_str()), "<" + longText + ">");
}

}  // namespace
}  // namespace parlivo
