/*
 * Checks replacing, splitting and searching in UTF-8 text. Replacing and splitting match exactly,
 * while the two searches ignore case, and one of them accents as well. The range search reports
 * positions in UTF-16 units, not bytes, and an empty target never matches in any of them.
 */
#include "platform/core/TextOccurrences.h"

#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

// Matches are taken from the left and the search goes on after each one: in "aaa" the first two
// letters become "b" and the single "a" left over stays.
TEST(TextOccurrencesTest, ReplacesEveryOccurrenceWithoutOverlaps) {
    EXPECT_EQ(text::replacingOccurrences("swf/p1.swf", "swf", "jpg"), "jpg/p1.jpg");
    EXPECT_EQ(text::replacingOccurrences("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text::replacingOccurrences("^^+", "^", "★"), "★★+");
    EXPECT_EQ(text::replacingOccurrences("abc", "", "x"), "abc");
    EXPECT_EQ(text::replacingOccurrences("", "a", "x"), "");
}

// A separator at the end gives a last empty piece, and two in a row give an empty one between
// them. Empty text still gives one piece.
TEST(TextOccurrencesTest, SplittingKeepsEmptyPieces) {
    EXPECT_THAT(text::componentsSeparatedByString("1,2,M|", "|"), ElementsAre("1,2,M", ""));
    EXPECT_THAT(text::componentsSeparatedByString("a  b", " "), ElementsAre("a", "", "b"));
    EXPECT_THAT(text::componentsSeparatedByString("", " "), ElementsAre(""));
    EXPECT_THAT(text::componentsSeparatedByString("a__b__c", "__"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(text::componentsSeparatedByString("abc", ""), ElementsAre("abc"));
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

TEST(TextOccurrencesTest, CaseInsensitiveSearchCountsUtf16UnitsFromTheStart) {
    struct Case {
        const char* text;
        const char* target;
        std::size_t from;
        std::optional<std::size_t> location;
    };
    // In "😀 good" the emoji takes units 0 and 1 and the space unit 2, so the match is at 3. A
    // start of 4 in the three-unit "abc" gives no result instead of an error.
    for (const auto& [haystack, target, from, location] : {
             Case{"Good morning", "MORNING", 0, 5}, Case{"it, it", "it", 1, 4},  // from inside the first one
             Case{"😀 good", "GOOD", 0, 3},                                       // the emoji is two units
             Case{"Ärger", "äRGER", 0, 0}, Case{"abc", "abc", 1, std::nullopt},
             Case{"abc", "", 0, std::nullopt}, Case{"abc", "c", 4, std::nullopt},  // past the end
         }) {
        SCOPED_TRACE(std::string(haystack) + " / " + target);
        const auto found = text::caseInsensitiveRangeOf(haystack, target, from);
        // A mismatch ends the test here, so location holds a value whenever it is read below.
        ASSERT_EQ(found.has_value(), location.has_value());
        if (found) {
            EXPECT_EQ(found->location, *location);
            EXPECT_EQ(found->length, text::utf16Length(target));
        }
    }
}

TEST(TextOccurrencesTest, ContainsIgnoringCaseAndDiacriticsFoldsBothSides) {
    struct Case {
        const char* text;
        const char* target;
        bool found;
    };
    for (const auto& [text, target, found] : {
             Case{"José Núñez", "jose", true},
             Case{"jose nunez", "NÚÑEZ", true},  // either side may carry them
             Case{"Crème brûlée", "creme BRULEE", true}, Case{"张老师", "老师", true},
             Case{"Bob", "bobby", false}, Case{"Bob", "", false},  // an empty target is never found
         }) {
        SCOPED_TRACE(std::string(text) + " / " + target);
        EXPECT_EQ(text::containsIgnoringCaseAndDiacritics(text, target), found);
    }
}

}  // namespace
}  // namespace parlivo
