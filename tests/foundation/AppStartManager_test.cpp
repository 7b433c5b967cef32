/*
 * Checks a launch counter kept per key in the user defaults: an unknown key counts 0, and starting
 * the count adds one without touching other keys.
 */
#include "foundation/AppStartManager.h"

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class AppStartManagerTest : public testing::SandboxTest {};

TEST_F(AppStartManagerTest, CountsLaunchesPerKeyOnDisk) {
    EXPECT_EQ(AppStartManager::getCount("launch"), 0);
    // A key not yet counted is no first enter: the answer is false at 0, true at 1 and false again
    // at 2.
    EXPECT_FALSE(AppStartManager::firstEnter("launch"));

    AppStartManager::startCountWithKey("launch");
    EXPECT_EQ(AppStartManager::getCount("launch"), 1);
    EXPECT_TRUE(AppStartManager::firstEnter("launch"));
    EXPECT_EQ(AppStartManager::getCount("other"), 0);

    AppStartManager::startCountWithKey("launch");
    // The count is on disk: defaults read afresh see it.
    SingleInstance<UserDefaults>::reset();
    EXPECT_EQ(AppStartManager::getCount("launch"), 2);
    EXPECT_FALSE(AppStartManager::firstEnter("launch"));
}

}  // namespace
}  // namespace parlivo
