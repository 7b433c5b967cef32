/*
 * Pins the accepted and refused inputs of the text validators through tables of a text and its
 * expected verdict, with most rows placed at the edges of a rule. The last test differs: it reads
 * the machine's real network interfaces, so it can check just the form of the result and the
 * fallback address.
 */
#include "foundation/text/NSStringValid.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using namespace NSStringValid;

struct ValidityCase {
    std::string text;
    bool valid;
};

// Builds texts of an exact length for the limits below; a count of zero or less gives an empty
// string.
std::string repeat(const std::string& piece, int count) {
    std::string result;
    for (int index = 0; index < count; ++index) {
        result += piece;
    }
    return result;
}

TEST(NSStringValidTest, PasswordAndMobileCountUtf16Units) {
    // Six to twenty UTF-16 units are accepted. Three emoji make 6 and pass, two and a letter make
    // 5 and fail; ten make 20 and pass, and one more letter makes 21.
    const ValidityCase passwords[] = {
        {repeat("a", 5), false},       {repeat("a", 6), true},   {repeat("a", 20), true},
        {repeat("a", 21), false},      {repeat("密", 5), false}, {repeat("密", 6), true},
        {repeat("密", 21), false},     {repeat("😀", 3), true},  // an emoji counts as two
        {repeat("😀", 2) + "a", false}, {repeat("😀", 10), true},  {repeat("😀", 10) + "a", false},
    };
    for (const auto& c : passwords) {
        EXPECT_EQ(validatePassword(c.text), c.valid) << c.text;
    }
    // The rule is a length of exactly 11 units, whatever the characters: letters pass, and so do
    // five emoji and a digit, 5 × 2 + 1 = 11.
    const ValidityCase mobiles[] = {
        {"13800138000", true},   {"abcdefghijk", true},        {"1380013800", false},
        {"138001380001", false}, {repeat("😀", 5) + "1", true}, {"", false},
    };
    for (const auto& c : mobiles) {
        EXPECT_EQ(validateMobile(c.text), c.valid) << c.text;
    }
}

TEST(NSStringValidTest, EmailMatchesTheWholeText) {
    // The part after the last dot needs two to four letters: "cn" and "info" pass, "c" and "abcde"
    // do not. Spaces or a newline around an otherwise good address fail it, so callers have to
    // trim beforehand.
    const ValidityCase cases[] = {
        {"li.lei@example.com", true},
        {"a@b.cn", true},
        {"a_b%c+d-e@mail.school.info", true},
        {"a@b.abcde", false},
        {"a@b.c", false},
        {"a@b", false},
        {"@b.com", false},
        {"a@b.com ", false},
        {" a@b.com", false},
        {"a@b.com\n", false},
        {"李@b.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validateEmail(c.text), c.valid) << c.text;
    }
}

TEST(NSStringValidTest, NumberAndAllowedCharacters) {
    // An empty text counts as a number here, so a caller that needs a value must check for
    // emptiness itself. Full-width digits, a sign, a point and a leading space are refused.
    const ValidityCase numbers[] = {{"", true},     {"0123456789", true}, {"12a", false}, {"-1", false},
                                    {"1.5", false}, {"１２", false},      {" 1", false}};
    for (const auto& c : numbers) {
        EXPECT_EQ(validateNumber(c.text), c.valid) << c.text;
    }
    // The first text passes when its characters all occur in the second, in whatever order; an
    // empty first text therefore passes even against an empty set.
    EXPECT_TRUE(validateIsFitText_compareStr("cab", "abc"));
    EXPECT_FALSE(validateIsFitText_compareStr("abd", "abc"));
    EXPECT_TRUE(validateIsFitText_compareStr("", "abc"));
    EXPECT_TRUE(validateIsFitText_compareStr("", ""));
    EXPECT_FALSE(validateIsFitText_compareStr("a", ""));
    EXPECT_TRUE(validateIsFitText_compareStr("文中😀", "中文😀"));
    EXPECT_FALSE(validateIsFitText_compareStr("😁", "😀"));  // same leading surrogate, other character
}

TEST(NSStringValidTest, IsChineseTakesOnlyTheUnifiedIdeographRange) {
    // The range starts at 一, U+4E00. Punctuation, white space and ideographs of the extension
    // planes such as 𠀀 fall outside it, and an empty text is refused.
    const ValidityCase cases[] = {
        {"中文", true}, {"一", true},   {"龥", true},     {"龦", false},  // U+9FA5 ends the range
        {"", false},    {"中a", false}, {"中 文", false}, {"中文\n", false}, {"，", false}, {"𠀀", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isChinese(c.text), c.valid) << c.text;
    }
}

TEST(NSStringValidTest, IpAddressesAreKeyedByInterfaceAndFamily) {
    const auto addresses = getIPAddresses();
    // A machine with no address but loopback may give no result, which is accepted; a result that
    // is there must hold at least one entry.
    if (addresses) {
        ASSERT_TRUE(addresses->is_object());
        EXPECT_FALSE(addresses->empty());
        for (const auto& [key, address] : addresses->items()) {
            EXPECT_TRUE(key.ends_with("/ipv4") || key.ends_with("/ipv6")) << key;
            EXPECT_FALSE(key.starts_with("lo/")) << "loopback is left out";
            EXPECT_TRUE(address.is_string());
        }
    }
    // Without "en0" or "pdp_ip0" (the usual case on this platform) the fallback address comes back.
    const bool hasKnownInterface =
        addresses && (addresses->contains("en0/ipv4") || addresses->contains("en0/ipv6") ||
                      addresses->contains("pdp_ip0/ipv4") || addresses->contains("pdp_ip0/ipv6"));
    // The flag passed to getIPAddress makes no difference once none of the four known keys exists.
    // With one of them present the answer depends on the machine, so nothing is asserted.
    if (!hasKnownInterface) {
        EXPECT_EQ(getIPAddress(true), "0.0.0.0");
        EXPECT_EQ(getIPAddress(false), "0.0.0.0");
    }
}

}  // namespace
}  // namespace parlivo
