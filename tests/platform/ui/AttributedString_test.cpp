/*
 * Checks that appending attributed strings merges neighbouring runs with equal attributes and
 * shifts the ranges of the others.
 */
#include "platform/ui/AttributedString.h"

#include <vector>

#include <gtest/gtest.h>

namespace parlivo::ui {
namespace {

TextAttributes coloured(const Color& color) {
    TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

std::vector<AttributedString::Run> runs(std::initializer_list<std::pair<Range, TextAttributes>> list) {
    std::vector<AttributedString::Run> result;
    for (const auto& [range, attributes] : list) {
        result.push_back({range, attributes});
    }
    return result;
}

TEST(AttributedStringTest, AppendingJoinsEqualRunsWhereTheTextsMeet) {
    const auto red = coloured(Color::redColor());
    const auto blue = coloured(Color::blueColor());
    AttributedString text("ab", red);
    text.append("cd", red);  // joins
    text.append("");         // nothing
    AttributedString tail("e", blue);
    // The Chinese character takes three bytes in UTF-8 but one position in a range, so "你f" has
    // length 2.
    tail.append("你f", red);
    text.append(tail);  // blue, then red: nothing joins
    EXPECT_EQ(text.string(), "abcde你f");
    EXPECT_EQ(text.runs(), runs({{{0, 4}, red}, {{4, 1}, blue}, {{5, 2}, red}}));

    // Source and target are the same object. The last run {5, 2} meets the copy's first {0, 4} and
    // becomes {5, 6}; the later runs move up by 7.
    text.append(text);
    EXPECT_EQ(text.string(), "abcde你fabcde你f");
    EXPECT_EQ(text.runs(),
              runs({{{0, 4}, red}, {{4, 1}, blue}, {{5, 6}, red}, {{11, 1}, blue}, {{12, 2}, red}}));
}

}  // namespace
}  // namespace parlivo::ui
