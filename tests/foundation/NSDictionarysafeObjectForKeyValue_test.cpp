/*
 * Checks how safeObjectForKey turns a looked-up value into text: a missing key or a null gives an
 * empty string, other values give their text form, and a receiver that is no dictionary gives an
 * empty string too.
 */
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using NSDictionarysafeObjectForKeyValue::safeObjectForKey;

TEST(SafeObjectForKeyTest, ReadsEveryValueAsText) {
    const Value reply = Value::parse(R"({"null": null, "zero": 0, "half": 1.5, "id": 12, "word": "null",
                                         "name": "李雷", "flag": true, "list": [1, 2]})");
    // The text "null" is kept while a real null reads as empty, and a list comes out as compact
    // JSON.
    const std::pair<std::string, std::string> cases[] = {
        {"missing", ""},  {"null", ""},     {"zero", "0"}, {"half", "1.5"},   {"id", "12"},
        {"word", "null"}, {"name", "李雷"}, {"flag", "1"}, {"list", "[1,2]"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(safeObjectForKey(reply, key), expected) << key;
    }
}

TEST(SafeObjectForKeyTest, AValueThatIsNoDictionaryHasNoKeys) {
    for (const Value& notADictionary : {Value(), Value("text"), Value(3), Value::array({"key"})}) {
        EXPECT_EQ(safeObjectForKey(notADictionary, "key"), "") << notADictionary.dump();
    }
}

}  // namespace
}  // namespace parlivo
