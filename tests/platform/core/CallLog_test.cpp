#include "platform/core/CallLog.h"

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
    EXPECT_THAT(CallLog::merged({&session, &engine}),
                ElementsAre("Engine.create(appid)", "Session.setCategory(playback)",
                            "Engine.setParameter(vad_bos, 5000)", "Session.setActive()"));

    engine.clear();
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_THAT(CallLog::merged({&engine, &session}),
                ElementsAre("Session.setCategory(playback)", "Session.setActive()"));
}

}  // namespace
}  // namespace parlivo
