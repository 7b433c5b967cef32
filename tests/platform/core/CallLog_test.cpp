/*
 * Checks how recorded calls read as text, with the log's name, the call and its arguments, and how
 * several logs are merged into one sequence by the time of each call. The static helpers number
 * and list turn a value into a single argument for record.
 */
#include "platform/core/CallLog.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace parlivo {
namespace {

using ::testing::ElementsAre;

TEST(CallLogTest, EachLogKeepsItsOrderAndMergingInterleavesByCallTime) {
    CallLog engine("Engine");
    CallLog session("Session");
    engine.record("create", {"appid"});
    session.record("setCategory", {"playback"});
    engine.record("setParameter", {"vad_bos", "5000"});
    session.record("setActive");

    EXPECT_THAT(engine.calls(), ElementsAre("Engine.create(appid)", "Engine.setParameter(vad_bos, 5000)"));
    // The session log is passed first, yet the engine's create leads, because it was recorded
    // first.
    EXPECT_THAT(CallLog::merged({&session, &engine}),
                ElementsAre("Engine.create(appid)", "Session.setCategory(playback)",
                            "Engine.setParameter(vad_bos, 5000)", "Session.setActive()"));

    // Clearing one log takes its calls out of the merged list and leaves those of the other in
    // their order.
    engine.clear();
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_THAT(CallLog::merged({&engine, &session}),
                ElementsAre("Session.setCategory(playback)", "Session.setActive()"));
}

// Numbers read as briefly as they are exact, whatever their size (times are seconds since 1970);
// a list is one argument.
TEST(CallLogTest, NumbersAndListsReadAsOneArgumentEach) {
    struct Case {
        double value;
        const char* text;
    };
    for (const auto& c :
         std::vector<Case>{{0, "0"}, {20, "20"}, {-1.5, "-1.5"}, {1772416800.5, "1772416800.5"}}) {
        EXPECT_EQ(CallLog::number(c.value), c.text);
    }
    EXPECT_EQ(CallLog::list({}), "");
    EXPECT_EQ(CallLog::list({"bob"}), "bob");
    // An empty entry keeps its place between two plus signs, so the list still reads as three
    // entries.
    EXPECT_EQ(CallLog::list({"bob", "", "carol"}), "bob++carol");

    CallLog teams("Teams");
    // The plus sign joins entries inside one argument, while the comma separates arguments.
    teams.record("addUsers", {CallLog::list({"bob", "carol"}), "t1"});
    EXPECT_THAT(teams.calls(), ElementsAre("Teams.addUsers(bob+carol, t1)"));
}

}  // namespace
}  // namespace parlivo
