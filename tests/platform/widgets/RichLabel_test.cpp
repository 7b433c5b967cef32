#include "platform/widgets/RichLabel.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Control.h"
#include "platform/ui/Driver.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using RichLabelTest = testing::SandboxTest;

constexpr double kRichLabelUnbounded = std::numeric_limits<double>::max();

TEST_F(RichLabelTest, WrapsAtWordsAndMeasuresEveryLineForAWidth) {
    struct Case {
        const char* text;
        double width;
        ui::Size size;
    };
    // System font 10: a lower-case letter 5.5, a space 3, a CJK character 10; lines 12 high.
    const Case cases[] = {
        {"aaaa bbbb cc", 0, {61, 12}},         // no limit: one line
        {"aaaa bbbb cc", 40, {36, 24}},        // "aaaa" | "bbbb cc": words stay whole
        {"aaaa bbbb cc", 25, {22, 36}},        // a word to a line
        {"我发起了白板演示", 35, {30, 36}},    // CJK breaks anywhere: 3, 3, 2
        {"我发起了白板演示", 1000, {80, 12}},  // fits
        {"aaaaaaaaaa", 30, {28, 24}},          // a word wider than the line breaks inside
    };
    for (const auto& c : cases) {
        const auto label = RichLabel::create();
        label->setFont(ui::Font::systemFontOfSize(10));
        label->setText(c.text);
        EXPECT_EQ(label->sizeThatFits({c.width, kRichLabelUnbounded}), c.size) << c.text << " in " << c.width;
    }
}

TEST_F(RichLabelTest, FindsWebAddressesWithoutTheSentenceAroundThem) {
    struct Case {
        const char* text;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"看 https://example.com/a?b=1 吧", {"https://example.com/a?b=1"}},
        {"see http://a.cn/x.", {"http://a.cn/x"}},
        {"(www.example.com), and https://b.org!", {"www.example.com", "https://b.org"}},
        {"网址www.example.com好", {"www.example.com"}},
        {"no link: http:// or awww.example.com", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto label = RichLabel::create();
        label->setText(c.text);
        std::vector<std::string> urls;
        for (const auto& link : label->links()) {
            urls.push_back(link.url);
        }
        EXPECT_EQ(urls, c.urls) << c.text;
    }
    const auto label = RichLabel::create();
    label->setText("网址 www.a.cn");  // two wide characters and a space before it, in UTF-16 units
    ASSERT_EQ(label->links().size(), 1U);
    EXPECT_EQ(label->links()[0].range, (ui::Range{3, 8}));
}

// A tap on a link goes to the handler; any other tap reaches the control behind the label.
TEST_F(RichLabelTest, ATapOnALinkGoesToTheHandlerAndAnyOtherToTheViewsBehind) {
    const auto window = ui::testing::makeWindow();
    const auto control = ui::Control::create({0, 0, 320, 100});
    window->addSubview(control);
    int controlTaps = 0;
    control->addTarget(control, ui::TouchUpInside, [&](ui::Control&) { ++controlTaps; });
    const auto label = RichLabel::create({0, 0, 200, 100});
    label->setFont(ui::Font::systemFontOfSize(10));
    // "go " is 14 wide; the address then runs to x 98.5 (11 letters, 3 slashes, ":" and ".").
    label->setText("go https://ab.cd/ef and\nsecond line");
    control->addSubview(label);
    std::vector<std::string> opened;
    ui::Driver driver(window);

    driver.tapAt(label, {20, 45});  // on the address, first of two lines centred in 100
    EXPECT_EQ(controlTaps, 1) << "without a handler the label takes no touches";

    label->setLinkHandler([&](const std::string& url) { opened.push_back(url); });
    driver.tapAt(label, {20, 45});
    EXPECT_EQ(opened, std::vector<std::string>{"https://ab.cd/ef"});
    EXPECT_EQ(controlTaps, 1) << "the link took the tap";
    EXPECT_FALSE(control->isHighlighted()) << "the touch ends for the control too";
    driver.tapAt(label, {5, 45});    // "go"
    driver.tapAt(label, {20, 55});   // the second line
    driver.tapAt(label, {150, 45});  // past the line's end
    EXPECT_EQ(opened.size(), 1U);
    EXPECT_EQ(controlTaps, 4);
}

}  // namespace
}  // namespace parlivo
