#include "foundation/NSStringKOVA.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(NSStringKOVATest, GetBytesLengthCountsGb18030Bytes) {
    EXPECT_EQ(NSStringKOVA::getBytesLength(""), 0u);
    EXPECT_EQ(NSStringKOVA::getBytesLength("ab"), 2u);
    EXPECT_EQ(NSStringKOVA::getBytesLength("a中文"), 5u);
    EXPECT_EQ(NSStringKOVA::getBytesLength("😀"), 4u);
}

TEST(NSStringKOVATest, StringByDeletingPictureResolution) {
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
