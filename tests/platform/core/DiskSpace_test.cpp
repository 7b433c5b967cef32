/*
 * Checks that free space comes from the file system until an answer is set, that a set answer,
 * even none, is given whatever the path, and that useFileSystem or a singleton reset ends it.
 */
#include "platform/core/DiskSpace.h"

#include <optional>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class DiskSpaceTest : public testing::SandboxTest {};

TEST_F(DiskSpaceTest, TheFileSystemAnswersUnlessAnAnswerWasSet) {
    auto& space = DiskSpace::shared();
    EXPECT_GT(space.freeSize(home()).value_or(0), 0u);
    EXPECT_EQ(space.freeSize(home() + "/no/such/folder"), std::nullopt) << "attributes unreadable";

    space.setFreeSize(10485760);
    EXPECT_EQ(space.freeSize(home()), 10485760u);
    EXPECT_EQ(space.freeSize(home() + "/no/such/folder"), 10485760u);
    space.setFreeSize(std::nullopt);
    EXPECT_EQ(space.freeSize(home()), std::nullopt) << "set to unreadable";
    space.useFileSystem();
    EXPECT_GT(space.freeSize(home()).value_or(0), 0u);

    // The check below asks for more than 1, so this setting would fail it if it outlived the
    // reset.
    space.setFreeSize(1);
    resetSingletonsForTesting();
    EXPECT_GT(DiskSpace::shared().freeSize(home()).value_or(0), 1u) << "a reset forgets the setting";
}

}  // namespace
}  // namespace parlivo
