/*
 * Checks the log settings the shared speech engine keeps, and how it is created from a string of
 * comma-separated parameters. Creation succeeds only with a non-empty appid, wherever in the
 * string it stands. The call log shows parameter names without their values, and it records
 * refused attempts as well.
 */
#include "platform/speech/SpeechEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class SpeechEngineTest : public testing::SandboxTest {
  protected:
    static SpeechEngine& engine() { return SpeechEngine::shared(); }
};

TEST_F(SpeechEngineTest, LogSettingsAreKeptAndLoggedInOrder) {
    EXPECT_EQ(engine().logLevel(), SpeechEngine::LogLevel::Normal);
    EXPECT_TRUE(engine().showsConsoleLog());

    engine().setLogLevel(SpeechEngine::LogLevel::None);
    engine().setShowConsoleLog(false);
    engine().setLogFolder(home() + "/Library/Caches");

    EXPECT_EQ(engine().logLevel(), SpeechEngine::LogLevel::None);
    EXPECT_FALSE(engine().showsConsoleLog());
    EXPECT_EQ(engine().logFolder(), home() + "/Library/Caches");
    // Only the setters are logged; the reads before and between them leave no entry.
    EXPECT_THAT(engine().callLog().calls(),
                ElementsAre("SpeechEngine.setLogLevel(none)", "SpeechEngine.setShowConsoleLog(NO)",
                            "SpeechEngine.setLogFolder(" + home() + "/Library/Caches)"));
}

TEST_F(SpeechEngineTest, CreationNeedsAnAppIdAndNeverLogsIt) {
    struct Case {
        const char* parameters;
        const char* appId;  // empty: not created
        const char* logged;
    };
    const Case cases[] = {
        {"appid=5a9c03e1", "5a9c03e1", "SpeechEngine.create(appid)"},
        {"timeout=2000,appid=5a9c03e1", "5a9c03e1", "SpeechEngine.create(timeout, appid)"},
        {"appid=", "", "SpeechEngine.create(appid)"},
        {"appid", "", "SpeechEngine.create(appid)"},
        {"engine_type=local", "", "SpeechEngine.create(engine_type)"},
        {"", "", "SpeechEngine.create()"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.parameters);
        // The engine is shared, so without a reset the id and log of one row would carry over into
        // the next. It is fetched anew through engine() after this, and no reference is held
        // across the reset.
        SingleInstance<SpeechEngine>::reset();
        const bool expected = *test.appId != '\0';
        EXPECT_EQ(engine().create(test.parameters), expected);
        EXPECT_EQ(engine().isCreated(), expected);
        // For a refused row the empty string is also the id the engine must report.
        EXPECT_EQ(engine().appId(), test.appId);
        EXPECT_THAT(engine().callLog().calls(), ElementsAre(test.logged));
        EXPECT_THAT(engine().callLog().calls(), Not(::testing::Contains(HasSubstr("5a9c03e1"))));
    }
}

}  // namespace
}  // namespace parlivo
