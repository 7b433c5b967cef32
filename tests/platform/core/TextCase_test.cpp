/*
 * Checks lowercasing, uppercasing and taking the first character of UTF-8 text, where a character
 * may span several bytes.
 */
#include "platform/core/TextCase.h"

#include <gtest/gtest.h>

namespace parlivo::text {
namespace {

TEST(TextCaseTest, CasesWholeCharactersByUnicodeRules) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
        const char* first;
    };
    // Uppercasing can change the number of characters: "straße" has six and becomes "STRASSE" with
    // seven.
    const Case cases[] = {
        {"Apple", "apple", "APPLE", "A"},
        {"Éclair", "éclair", "ÉCLAIR", "É"},  // two bytes, one character
        {"straße", "straße", "STRASSE", "s"},
        {"你好", "你好", "你好", "你"},
        {"😀x", "😀x", "😀X", "😀"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lowercased(c.text), c.lower);
        EXPECT_EQ(uppercased(c.text), c.upper);
        EXPECT_EQ(firstCharacter(c.text), c.first);
    }
}

}  // namespace
}  // namespace parlivo::text
