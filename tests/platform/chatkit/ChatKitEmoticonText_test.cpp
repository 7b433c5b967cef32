/*
 * Checks how bracketed codes in a string turn into pictures inside a label. Each test gives a
 * fresh label a font, passes it with the text to setText, then reads the outcome back from the
 * label itself. In the plain text a picture stands as U+FFFC, while its image sits in the
 * attachment of an attributed run.
 */
#include "platform/chatkit/ChatKitEmoticonText.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ChatKitEmoticonTextTest = testing::SandboxTest;

// The names of the pictures in the label's text, in order.
std::vector<std::string> emoticonTextPictures(const ui::Label& label) {
    std::vector<std::string> names;
    if (label.attributedText()) {
        for (const auto& run : label.attributedText()->runs()) {
            // Plain stretches have no attachment and are skipped. "[强][强]" must give two names, so
            // equal neighbours have to stay separate runs.
            if (run.attributes.attachment) {
                names.push_back(run.attributes.attachment->image->name());
            }
        }
    }
    return names;
}

TEST_F(ChatKitEmoticonTextTest, DefaultEmoticonCodesBecomePicturesAndOtherBracketsStayText) {
    const struct {
        const char* text;
        const char* shown;
        std::vector<std::string> pictures;
    } cases[] = {
        {"你好 hello", "你好 hello", {}},
        {"[微笑]", "\uFFFC", {"emoji_00"}},
        {"a[微笑]b[再见]c", "a\uFFFCb\uFFFCc", {"emoji_00", "emoji_09"}},
        {"[强][强]", "\uFFFC\uFFFC", {"emoji_10", "emoji_10"}},
        {"[不存在] [微笑", "[不存在] [微笑", {}},
        {"[[玫瑰]]", "[\uFFFC]", {"emoji_15"}},
        {"[x][微笑 ]", "[x][微笑 ]", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const auto label = ui::Label::create();
        label->setFont(ui::Font::systemFontOfSize(16));
        ChatKitEmoticonText::setText(*label, each.text);
        EXPECT_EQ(label->text(), each.shown);
        EXPECT_EQ(emoticonTextPictures(*label), each.pictures);
        // Text without a known code must leave the attributed text unset, not hold one plain run.
        EXPECT_EQ(label->attributedText().has_value(), !each.pictures.empty());
    }
}

// A picture is a square of the label's line, drawn from the kit's own resource.
TEST_F(ChatKitEmoticonTextTest, APictureIsALineHighSquareOfTheEmoticonsResource) {
    const auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(16));
    ChatKitEmoticonText::setText(*label, "[鼓掌]");
    ASSERT_TRUE(label->attributedText());
    const auto& attachment = label->attributedText()->runs().at(0).attributes.attachment;
    ASSERT_TRUE(attachment);
    const double line = label->font().lineHeight();
    EXPECT_EQ(attachment->bounds, (ui::Size{line, line}));
    EXPECT_FALSE(attachment->image->isEmpty());
    // The fitted size is rounded up to whole units, while the attachment keeps the exact line
    // height.
    EXPECT_EQ(label->sizeThatFits({0, 0}), (ui::Size{std::ceil(line), std::ceil(line)}));
}

}  // namespace
}  // namespace parlivo
