/*
 * Starts the shared crash reporter with an app id and checks that the id can be read back, while
 * the call log holds just the start with nothing between its parentheses.
 */
#include "platform/social/CrashReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

using CrashReporterTest = testing::SandboxTest;

TEST_F(CrashReporterTest, StartKeepsTheIdOutOfTheLog) {
    auto& reporter = CrashReporter::shared();
    EXPECT_FALSE(reporter.isStarted());
    reporter.start("900047315");
    EXPECT_TRUE(reporter.isStarted());
    EXPECT_EQ(reporter.appId(), "900047315");
    EXPECT_THAT(reporter.callLog().calls(), ElementsAre("CrashReporter.start()"));
}

}  // namespace
}  // namespace parlivo
