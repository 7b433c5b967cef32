/*
 * Exercises the string helpers on literal cases: byte counting, text measuring, token making and
 * removal of a picture's resolution mark. Three of them depend on nothing but their arguments. The
 * token helper also depends on process-wide messaging client state, so its test runs in a sandbox
 * fixture and registers an app key before each group of checks.
 */
#include "foundation/text/NSStringKOVA.h"

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

TEST(NSStringKOVATest, GetBytesLengthCountsGb18030Bytes) {
    EXPECT_EQ(NSStringKOVA::getBytesLength(""), 0u);
    // ASCII takes one byte, these Chinese characters two and the emoji four, so "a中文" is 1 + 2 + 2
    // = 5, where UTF-8 would give 7.
    EXPECT_EQ(NSStringKOVA::getBytesLength("ab"), 2u);
    EXPECT_EQ(NSStringKOVA::getBytesLength("a中文"), 5u);
    EXPECT_EQ(NSStringKOVA::getBytesLength("😀"), 4u);
}

TEST(NSStringKOVATest, StringSizeWithFontMeasuresOneLineUnlessTheTextBreaksIt) {
    const ui::Font font = ui::Font::systemFontOfSize(10);
    // Widths and heights are for size 10, with 12 per line: "中文\nab" is as wide as its wider line,
    // 20, and 2 × 12 = 24 high. An empty text has no height at all.
    const std::pair<std::string, ui::Size> cases[] = {
        {"Hello", {28.5, 12}},
        {"学习 English 学习", {85.5, 12}},  // never wrapped
        {"中文\nab", {20, 24}},
        {"", {0, 0}},
    };
    for (const auto& [text, expected] : cases) {
        const ui::Size size = NSStringKOVA::stringSizeWithFont(text, font);
        EXPECT_DOUBLE_EQ(size.width, expected.width) << text;
        EXPECT_DOUBLE_EQ(size.height, expected.height) << text;
    }
}

class TokenByPasswordTest : public testing::SandboxTest {};

TEST_F(TokenByPasswordTest, IsTheLowerCaseMd5OnlyOnASampleKey) {
    // The list of sample keys has to be set first, because the key registered last is compared
    // with it: "own-key" is not listed and leaves the password as it is, "sample-key" is listed
    // and gets the digest.
    ImLocalService::shared()->setDemoAppKeys({"sample-key"});
    const char* const password = "secret12";
    ImClient::instance()->registerApp("own-key", "ENTERPRISE");
    EXPECT_EQ(NSStringKOVA::tokenByPassword(password), password);

    ImClient::instance()->registerApp("sample-key", "ENTERPRISE");
    EXPECT_EQ(NSStringKOVA::tokenByPassword(password), "8b6f025a36b9c5866e69a88230d5bb05");
    EXPECT_EQ(NSStringKOVA::tokenByPassword(""), "d47674ac2c7e54972b55dccb0338e717");
}

TEST(NSStringKOVATest, StringByDeletingPictureResolution) {
    // Just the marks 2x and 3x are removed. A dot inside a folder name does not start an
    // extension, so "icons.v2/bg@2x" still loses its mark.
    const std::pair<std::string, std::string> cases[] = {
        {"bg@2x.png", "bg.png"},
        {"bg@3x.jpg", "bg.jpg"},
        {"bg@3x", "bg"},
        {"bg.png", "bg.png"},
        {"bg", "bg"},
        {"bg@4x.png", "bg@4x.png"},
        {"bg@2x.9.png", "bg@2x.9.png"},  // the mark must end the name without its extension
        {"icons.v2/bg@2x", "icons.v2/bg"},
        {"images/top@2x.png", "images/top.png"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(NSStringKOVA::stringByDeletingPictureResolution(name), expected) << name;
    }
}

}  // namespace
}  // namespace parlivo
