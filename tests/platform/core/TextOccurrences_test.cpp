#include "platform/core/TextOccurrences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace parlivo {
namespace {

using ::testing::ElementsAre;

TEST(TextOccurrencesTest, ReplacesEveryOccurrenceWithoutOverlaps) {
    EXPECT_EQ(text::replacingOccurrences("swf/p1.swf", "swf", "jpg"), "jpg/p1.jpg");
    EXPECT_EQ(text::replacingOccurrences("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text::replacingOccurrences("^^+", "^", "★"), "★★+");
    EXPECT_EQ(text::replacingOccurrences("abc", "", "x"), "abc");
    EXPECT_EQ(text::replacingOccurrences("", "a", "x"), "");
}

TEST(TextOccurrencesTest, SplittingKeepsEmptyPieces) {
    EXPECT_THAT(text::componentsSeparatedByString("1,2,M|", "|"), ElementsAre("1,2,M", ""));
    EXPECT_THAT(text::componentsSeparatedByString("a  b", " "), ElementsAre("a", "", "b"));
    EXPECT_THAT(text::componentsSeparatedByString("", " "), ElementsAre(""));
    EXPECT_THAT(text::componentsSeparatedByString("a__b__c", "__"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(text::componentsSeparatedByString("abc", ""), ElementsAre("abc"));
}

}  // namespace
}  // namespace parlivo
