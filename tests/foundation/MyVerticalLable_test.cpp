/*
 * Checks where a label draws its lines when the text is shorter than the box: against the top, in
 * the middle or against the bottom. makeLabel builds a label of known geometry, and lineTops makes
 * it draw and reads the y of each text operation back, so placement is judged by what was
 * recorded. One test asks for the text rectangle directly instead of drawing.
 */
#include "foundation/views/MyVerticalLable.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using ui::DrawOperation;
using ui::Rect;

// A 100 × 60 label in the 10-point font (lines 12 points high).
std::shared_ptr<MyVerticalLable> makeLabel(const std::string& text, int numberOfLines) {
    auto label = MyVerticalLable::create({0, 0, 100, 60});
    label->setFont(ui::Font::systemFontOfSize(10));
    label->setNumberOfLines(numberOfLines);
    label->setText(text);
    return label;
}

std::vector<double> lineTops(MyVerticalLable& label) {
    // Display has to run before the operations are read, so that they reflect the setters called
    // just before.
    label.displayIfNeeded();
    std::vector<double> tops;
    for (const auto& operation : label.drawing()) {
        if (operation.kind == DrawOperation::Kind::Text) {
            tops.push_back(operation.rect.minY());
        }
    }
    return tops;
}

TEST(MyVerticalLableTest, TextIsPlacedByTheVerticalAlignment) {
    struct Case {
        std::int32_t alignment;
        std::vector<double> oneLine;
        std::vector<double> twoLines;
    };
    // One 12-point line leaves 48 of the 60 points free, so the middle starts at 24 and the bottom
    // at 48. Two lines leave 36, giving 18 and 36 for the first line.
    const Case cases[] = {
        {MyVerticalLable::VerticalAlignmentTop, {0}, {0, 12}},
        {MyVerticalLable::VerticalAlignmentMiddle, {24}, {18, 30}},
        {MyVerticalLable::VerticalAlignmentBottom, {48}, {36, 48}},
        {9, {24}, {18, 30}},  // anything else is the middle
    };
    for (const auto& c : cases) {
        auto oneLine = makeLabel("abc", 1);
        oneLine->setVerticalAlignment(c.alignment);
        EXPECT_EQ(lineTops(*oneLine), c.oneLine) << c.alignment;
        // "hello world" wraps at 40 points into two lines.
        auto twoLines = makeLabel("hello world", 0);
        twoLines->setFrame({0, 0, 40, 60});
        twoLines->setVerticalAlignment(c.alignment);
        EXPECT_EQ(lineTops(*twoLines), c.twoLines) << c.alignment;
    }
}

TEST(MyVerticalLableTest, NewLabelIsCentred) {
    auto label = makeLabel("abc", 1);
    EXPECT_EQ(label->verticalAlignment(), MyVerticalLable::VerticalAlignmentMiddle);
    EXPECT_EQ(lineTops(*label), std::vector<double>{24});
}

TEST(MyVerticalLableTest, TextRectKeepsThePlainRectangleAndMovesItsY) {
    auto label = makeLabel("hello world", 1);
    label->setVerticalAlignment(MyVerticalLable::VerticalAlignmentBottom);
    // The line limit passed in counts, not the label's own; bounds need not start at 0.
    EXPECT_EQ(label->textRectForBounds_limitedToNumberOfLines({10, 20, 40, 60}, 0), Rect(10, 56, 28, 24));
    // The bottom edge is 20 + 60 = 80, so two lines start at 80 - 24 = 56 and a single one at 80 -
    // 12 = 68.
    const Rect cut = label->textRectForBounds_limitedToNumberOfLines({10, 20, 40, 60}, 1);
    EXPECT_EQ(cut.origin, ui::Point(10, 68));
    EXPECT_EQ(cut.size.height, 12);
    label->setVerticalAlignment(MyVerticalLable::VerticalAlignmentTop);
    EXPECT_EQ(label->textRectForBounds_limitedToNumberOfLines({10, 20, 40, 60}, 0), Rect(10, 20, 28, 24));
}

TEST(MyVerticalLableTest, SettingTheAlignmentRedraws) {
    auto label = makeLabel("abc", 1);
    // Uses up the display pending from construction, so needsDisplay below can only come from the
    // alignment setter.
    label->displayIfNeeded();
    label->setVerticalAlignment(MyVerticalLable::VerticalAlignmentTop);
    EXPECT_TRUE(label->needsDisplay());
    EXPECT_EQ(lineTops(*label), std::vector<double>{0});
}

}  // namespace
}  // namespace parlivo
