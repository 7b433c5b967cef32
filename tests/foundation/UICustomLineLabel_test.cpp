/*
 * Draws a label into a recorded list of operations and checks the filled bar that goes with its
 * text: place, length and colour. makeLabel() sets up a label of 100 by 30 points with blue text
 * and a red bar, so a test can tell which of the two colours the bar took. bars() draws the label
 * and keeps the fills.
 */
#include "foundation/views/UICustomLineLabel.h"

#include <optional>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using ui::Color;
using ui::DrawOperation;
using ui::Rect;
using ui::TextAlignment;

// Draws the label and answers the bars it filled (text drawing records no fills).
std::vector<DrawOperation> bars(UICustomLineLabel& label) {
    // Drawing comes before reading, otherwise setters called since the last drawing would not show
    // in the operations.
    label.displayIfNeeded();
    std::vector<DrawOperation> fills;
    for (const auto& operation : label.drawing()) {
        if (operation.kind == DrawOperation::Kind::FillRect) {
            fills.push_back(operation);
        }
    }
    return fills;
}

std::shared_ptr<UICustomLineLabel> makeLabel(const std::string& text, TextAlignment alignment,
                                             std::int32_t type) {
    auto label = UICustomLineLabel::create({0, 0, 100, 30});
    label->setFont(ui::Font::systemFontOfSize(10));
    label->setTextColor(Color::blueColor());
    label->setText(text);  // "中文字符" is 40 points wide at 10 points
    label->setTextAlignment(alignment);
    label->setLineType(type);
    label->setLineColor(Color::redColor());
    return label;
}

TEST(UICustomLineLabelTest, BarFollowsTheAlignmentAndTheLineType) {
    struct Case {
        TextAlignment alignment;
        std::int32_t type;
        Rect bar;
    };
    // The text is 40 wide in a frame of 100, so x is (100 - 40) / 2 = 30 when centred, 100 - 40 =
    // 60 at the right and 0 otherwise. In a height of 30, type 2 gives 30 / 2 = 15 and type 3
    // gives 30 - 2 = 28.
    const Case cases[] = {
        {TextAlignment::Center, 2, {30, 15, 40, 1}}, {TextAlignment::Right, 1, {60, 2, 40, 1}},
        {TextAlignment::Left, 3, {0, 28, 40, 1}},    {TextAlignment::Natural, 3, {0, 28, 40, 1}},
        {TextAlignment::Center, 7, {30, 0, 40, 1}},  // unknown types draw at the very top
        {TextAlignment::Center, -1, {30, 0, 40, 1}},
    };
    for (const auto& c : cases) {
        auto label = makeLabel("中文字符", c.alignment, c.type);
        const auto fills = bars(*label);
        // Stops before fills[0] is read from an empty list.
        ASSERT_EQ(fills.size(), 1u) << c.type;
        EXPECT_EQ(fills[0].rect, c.bar) << c.type;
        EXPECT_EQ(fills[0].color, Color::redColor());
    }
    // Type 0 fills nothing, unlike the unknown types 7 and -1 above.
    EXPECT_TRUE(bars(*makeLabel("中文字符", TextAlignment::Center, 0)).empty());
}

TEST(UICustomLineLabelTest, BarIsAsWideAsTheTextOnOneLineEvenWhenItWraps) {
    auto label = makeLabel("中文字符中文字符中文字符", TextAlignment::Left, 2);
    label->setNumberOfLines(0);
    label->setFrame({0, 0, 60, 40});
    const auto fills = bars(*label);
    ASSERT_EQ(fills.size(), 1u);
    // Twelve characters of 10 points make 120, twice the frame's width, so the bar runs past the
    // right edge. Its y is 40 / 2 = 20.
    EXPECT_EQ(fills[0].rect, Rect(0, 20, 120, 1));
}

TEST(UICustomLineLabelTest, BarColourIsOpaqueRgbElseTheTextColour) {
    const std::pair<std::optional<Color>, Color> cases[] = {
        {Color::colorWithRed_green_blue_alpha(1, 0, 0, 0.25), Color::redColor()},
        // A grey colour is not read: the bar keeps the fill the text left, its colour.
        {Color::whiteColor(), Color::blueColor()},
        {std::nullopt, Color::blueColor()},
    };
    for (const auto& [lineColor, expected] : cases) {
        auto label = makeLabel("中文字符", TextAlignment::Center, 2);
        // Replaces the red from makeLabel(), which would otherwise still be set in the case
        // without a colour.
        label->setLineColor(lineColor);
        const auto fills = bars(*label);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].color, expected) << expected.hexString();
    }
}

}  // namespace
}  // namespace parlivo
