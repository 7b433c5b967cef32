/*
 * Checks a JSON parse that can shorten one list of a reply. A cut pairs a path of keys with a
 * predicate: elements of the list at that path are shown to the predicate in turn, the first one
 * it accepts becomes the last one kept, and what follows the list is still parsed. The tests
 * compare results with expected text, count the predicate's calls, and cover broken input and an
 * empty cut.
 */
#include "platform/net/ReplyListCut.h"

#include <string>

#include <gtest/gtest.h>

namespace parlivo::testing {
namespace {

// A row is enough once it has a number of minutes.
bool hasMinutes(const Value& row) {
    // The order matters: a const value must not be indexed by a key it lacks, so contains comes
    // first. A row such as {"minutes":[1]} gets as far as is_number and fails there.
    return row.is_object() && row.contains("minutes") && row["minutes"].is_number();
}

TEST(ReplyListCutTest, TheListEndsAtItsEnoughElementAndTheRestOfTheReplyStays) {
    struct Case {
        const char* name;
        const char* text;
        const char* kept;  // as Value::dump writes it
    };
    // In the first case {"minutes":[1]} and "x" are turned down and the row with 5 is accepted,
    // its nested days whole; 6, [7] and 8 go, while total stays 40 although three elements are
    // left.
    const Case cases[] = {
        {"rows that are not enough stay before the enough one; later objects, lists and numbers go",
         R"({"data":{"records":[{"minutes":[1]},"x",{"minutes":5,"days":{"n":[1,2]}},{"minutes":6},[7],8],"total":40},"success":true})",
         R"({"data":{"records":[{"minutes":[1]},"x",{"minutes":5,"days":{"n":[1,2]}}],"total":40},"success":true})"},
        {"no enough row: the list is whole", R"({"data":{"records":[{"minutes":"a"},{}],"total":2}})",
         R"({"data":{"records":[{"minutes":"a"},{}],"total":2}})"},
        {"an empty list", R"({"data":{"records":[],"total":0}})", R"({"data":{"records":[],"total":0}})"},
        {"a list of the same name elsewhere is not cut",
         R"({"records":[{"minutes":1},{"minutes":2}],"data":{"other":{"records":[{"minutes":1},{"minutes":2}]},"records":[{"minutes":1},{"minutes":2}]}})",
         R"({"records":[{"minutes":1},{"minutes":2}],"data":{"other":{"records":[{"minutes":1},{"minutes":2}]},"records":[{"minutes":1}]}})"},
        {"the path through a list is not the path", R"({"data":[{"records":[{"minutes":1},{"minutes":2}]}]})",
         R"({"data":[{"records":[{"minutes":1},{"minutes":2}]}]})"},
        {"an object where the list should be is kept whole",
         R"({"data":{"records":{"a":{"minutes":1},"b":{"minutes":2}}}})",
         R"({"data":{"records":{"a":{"minutes":1},"b":{"minutes":2}}}})"},
        {"no list at all", R"({"success":false,"msg":"没有权限"})", R"({"success":false,"msg":"没有权限"})"},
    };
    const ReplyListCut cut{{"data", "records"}, hasMinutes};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing text also checks that keys keep their order, as with records ahead of data in
        // the fourth case.
        EXPECT_EQ(parseReplyCuttingList(c.text, cut).dump(), c.kept);
    }
}

TEST(ReplyListCutTest, ElementsAfterTheEnoughOneAreNeverHandedToTheReader) {
    std::string text = R"({"data":{"records":[{"minutes":"none"},{"minutes":1})";
    for (int row = 0; row < 1000; ++row) {
        text += R"(,{"minutes":2})";
    }
    text += R"(],"total":1002}})";
    int asked = 0;
    const ReplyListCut cut{{"data", "records"}, [&asked](const Value& row) {
                               ++asked;
                               return hasMinutes(row);
                           }};
    const Value reply = parseReplyCuttingList(text, cut);
    // The first call turns down "none" and the second accepts 1; the 1000 rows added by the loop
    // cause no call, yet total, written after them, is still read.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(reply["data"]["records"].size(), 2u);
    EXPECT_EQ(reply["data"]["total"], 1002);
}

TEST(ReplyListCutTest, WithoutACutOrWithBrokenTextItParsesAsValueParseDoes) {
    const ReplyListCut cut{{"data", "records"}, hasMinutes};
    for (const char* broken :
         {R"({"data":{"records":[{"minutes":1},{"minutes":2}]})", "", "<html>busy</html>"}) {
        SCOPED_TRACE(broken);
        // The first text lacks only its last brace, which comes after the row where the cut falls,
        // so syntax must still be checked beyond the cut.
        EXPECT_TRUE(parseReplyCuttingList(broken, cut).is_discarded());
    }
    const char* whole = R"({"data":{"records":[{"minutes":1},{"minutes":2}]}})";
    EXPECT_EQ(parseReplyCuttingList(whole, ReplyListCut{}), Value::parse(whole));
    // An empty path names a list that is the whole reply.
    EXPECT_EQ(parseReplyCuttingList(R"([{"minutes":1},{"minutes":2}])", ReplyListCut{{}, hasMinutes}).dump(),
              R"([{"minutes":1}])");
}

}  // namespace
}  // namespace parlivo::testing
