#include "platform/ui/Label.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

class LabelTest : public parlivo::testing::SandboxTest {};

std::shared_ptr<Label> sizedLabel(const std::string& text, const Rect& frame, double fontSize = 10) {
    auto view = Label::create(frame);
    view->setFont(Font::systemFontOfSize(fontSize));
    view->setText(text);
    return view;
}

TEST_F(LabelTest, TruncatesTheTailOfTheLastLineShown) {
    auto one = sizedLabel("hello world", {0, 0, 50, 12});
    // Seven letters take 38.5 and the ellipsis 6, which with the space stays within 50. An eighth
    // letter would bring letters and ellipsis to 50 and leave no room for the space.
    EXPECT_EQ(one->displayedLines(), std::vector<std::string>{"hello wo…"});
    EXPECT_TRUE(one->isTruncated());

    auto two = sizedLabel("中文字符测试", {0, 0, 25, 100});
    two->setNumberOfLines(2);
    // Two characters fill 20 of the 25 points and a third does not fit. On the last line one
    // character and the ellipsis take 16, while two would need 26.
    EXPECT_EQ(two->displayedLines(), (std::vector<std::string>{"中文", "字…"}));

    // No limit on lines: as many as the height holds.
    two->setNumberOfLines(0);
    // A height of 30 holds two whole lines of 12, and 36 holds exactly three, so nothing is cut
    // then.
    two->setFrame({0, 0, 25, 30});
    EXPECT_EQ(two->displayedLines(), (std::vector<std::string>{"中文", "字…"}));
    two->setFrame({0, 0, 25, 36});
    EXPECT_EQ(two->displayedLines(), (std::vector<std::string>{"中文", "字符", "测试"}));
    EXPECT_FALSE(two->isTruncated());

    two->setFrame({0, 0, 25, 30});
    two->setLineBreakMode(LineBreakMode::WordWrap);
    EXPECT_EQ(two->displayedLines(), (std::vector<std::string>{"中文", "字符"}));  // cut, no ellipsis
}

TEST_F(LabelTest, ShrinksToFitDownToTheMinimumScale) {
    auto view = sizedLabel("hello", {0, 0, 50, 30}, 20);  // 55 points at 20
    EXPECT_EQ(view->displayedFontSize(), 20);
    view->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(view->displayedFontSize(), 20);  // a factor of 0 does not shrink
    view->setMinimumScaleFactor(0.5);
    // Sizes are tried in whole points: at 19 the word is 52.25 wide, still over 50, and at 18 it
    // fits. The minimum here is 20 * 0.5 = 10, so it is not reached.
    EXPECT_EQ(view->displayedFontSize(), 18);  // 49.5 points
    EXPECT_EQ(view->displayedLines(), std::vector<std::string>{"hello"});

    view->setMinimumScaleFactor(0.95);  // 19 at the smallest: still too wide, so cut
    EXPECT_EQ(view->displayedFontSize(), 19);
    EXPECT_TRUE(view->isTruncated());
}

TEST_F(LabelTest, SizeThatFitsMeasuresWithTheFontModelAndRoundsUp) {
    auto view = sizedLabel("hello world", {0, 0, 0, 0});
    EXPECT_EQ(view->sizeThatFits({0, 0}), (Size{58, 12}));
    EXPECT_EQ(view->sizeThatFits({40, 0}), (Size{58, 12}));  // one line ignores the width
    view->setNumberOfLines(0);
    // Without a line limit the width counts: the text breaks at the space into two words of 27.5,
    // rounded up to 28, and two lines make 24.
    EXPECT_EQ(view->sizeThatFits({40, 0}), (Size{28, 24}));
    view->sizeToFit();
    // The frame had no width, and a width of 0 sets no limit: the text stays on one line.
    EXPECT_EQ(view->frame().size, (Size{58, 12}));

    auto empty = sizedLabel("", {0, 0, 10, 10});
    EXPECT_EQ(empty->sizeThatFits({100, 100}), (Size{0, 0}));
}

TEST_F(LabelTest, DrawsEachLineAlignedAndCentredVertically) {
    auto view = sizedLabel("ab\ncd", {0, 0, 100, 40});
    view->setNumberOfLines(0);
    view->setTextAlignment(TextAlignment::Center);
    view->setTextColor(Color::redColor());
    view->displayIfNeeded();
    ASSERT_EQ(view->drawing().size(), 2u);
    // Two lines are 24 high, so the first starts at (40 - 24) / 2 = 8 and the second 12 lower.
    // Each is 11 wide and starts at (100 - 11) / 2 = 44.5.
    EXPECT_EQ(view->drawing()[0].description(), "text \"ab\" {{44.5, 8}, {11, 12}} system 10 #FF0000 center");
    EXPECT_EQ(view->drawing()[1].rect, (Rect{44.5, 20, 11, 12}));
    // One line: "ab…".
    EXPECT_EQ(view->textRectForBounds_limitedToNumberOfLines(view->bounds(), 1), (Rect{0, 0, 17, 12}));
}

TEST_F(LabelTest, AttributedTextKeepsItsRuns) {
    AttributedString text("价格：¥99");
    TextAttributes price;
    price.foregroundColor = Color::redColor();
    price.font = Font::boldSystemFontOfSize(20);
    // The range is a start and a length: three characters from index 3, the price. The text before
    // it stays a run of its own.
    text.addAttributes(price, {3, 3});
    auto view = Label::create({0, 0, 200, 40});
    view->setAttributedText(text);
    EXPECT_EQ(view->text(), "价格：¥99");
    ASSERT_EQ(view->attributedText()->runs().size(), 2u);
    EXPECT_EQ(view->attributedText()->runs()[1].range, (Range{3, 3}));
    // 3 wide characters at 17, then ¥ and two digits at bold 20.
    EXPECT_DOUBLE_EQ(view->sizeThatFits({0, 0}).width, std::ceil(3 * 17 + (0.6 + 2 * 0.55) * 20 * 1.05));
    EXPECT_EQ(view->sizeThatFits({0, 0}).height, 24);

    view->setText("plain");
    // Plain text replaces the attributed text and its runs.
    EXPECT_FALSE(view->attributedText().has_value());
}

// "ab", a 20-point picture, "c" in the system font of 10 (a lower-case letter 5.5 wide, a
// line 12 high): the picture widens its line and makes it 20 high.
TEST_F(LabelTest, APictureTakesItsBoundsInTheLineAndIsDrawnWhereItsCharacterStands) {
    const auto picture = Image::imageWithSize({20, 20}, "smile");
    AttributedString text("ab");
    TextAttributes pictured;
    pictured.attachment = TextAttachment{picture, {20, 20}};
    text.append("\uFFFC", pictured);
    text.append("c");
    const auto view = Label::create({0, 0, 100, 40});
    view->setFont(Font::systemFontOfSize(10));
    view->setAttributedText(text);
    // 11 + 20 + 5.5 = 36.5, rounded up to 37. The height is that of the tallest piece, the
    // picture.
    EXPECT_EQ(view->sizeThatFits({0, 0}), (Size{37, 20}));

    view->displayIfNeeded();
    ASSERT_EQ(view->drawing().size(), 2u);
    EXPECT_EQ(view->drawing()[0].rect, (Rect{0, 10, 36.5, 20}));
    EXPECT_EQ(view->drawing()[1].kind, DrawOperation::Kind::Image);
    EXPECT_EQ(view->drawing()[1].image, picture);
    EXPECT_EQ(view->drawing()[1].rect, (Rect{11, 10, 20, 20}));

    // Cut before the picture: "ab…" and no picture; a head cut keeps it after the "…" (6 wide).
    const struct {
        LineBreakMode mode;
        std::vector<std::string> lines;
        std::vector<Rect> pictures;
    } cases[] = {
        {LineBreakMode::TruncateTail, {"ab\u2026"}, {}},
        {LineBreakMode::TruncateHead, {"\u2026\uFFFCc"}, {{6, 4, 20, 20}}},
    };
    for (const auto& each : cases) {
        // Half a point too narrow for the line. At the tail, two letters, picture and ellipsis
        // would need 37; at the head, ellipsis, picture and last letter need 31.5. The picture is
        // then drawn at (28 - 20) / 2 = 4 from the top.
        view->setFrame({0, 0, 36, 28});
        view->setLineBreakMode(each.mode);
        EXPECT_EQ(view->displayedLines(), each.lines);
        view->displayIfNeeded();
        std::vector<Rect> drawn;
        for (const auto& operation : view->drawing()) {
            if (operation.kind == DrawOperation::Kind::Image) {
                EXPECT_EQ(operation.image, picture);
                drawn.push_back(operation.rect);
            }
        }
        EXPECT_EQ(drawn, each.pictures);
    }
}

}  // namespace
}  // namespace parlivo::ui
