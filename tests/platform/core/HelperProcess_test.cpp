// A helper process is found beside the executable or where the build put it, reads what it is
// given and is waited for, but never longer than its deadline.
#include "platform/core/HelperProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parlivo {
namespace {

using std::chrono::milliseconds;

constexpr const char* kNowhere = "parlivo_no_such_helper";

TEST(HelperProcessTest, RunsTheHelperOnItsInputAndGivesWhatItWrote) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(write(ends[1], "pages\n", 6), 6);
    close(ends[1]);
    const auto run = runHelper(kNowhere, "/bin/cat", ends[0], milliseconds(10'000));
    close(ends[0]);
    EXPECT_EQ(run.startError, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_EQ(run.output, "pages\n");
}

// A helper that never ends (here one waiting for input that never comes) is killed at the
// deadline instead of holding its caller.
TEST(HelperProcessTest, AHelperStillRunningAtTheDeadlineIsKilled) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const auto run = runHelper(kNowhere, "/bin/cat", ends[0], milliseconds(50));
    close(ends[0]);
    close(ends[1]);
    EXPECT_TRUE(run.timedOut);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL);
}

TEST(HelperProcessTest, AHelperFoundNowhereIsNotStarted) {
    const auto run =
        runHelper(kNowhere, std::string("/nonexistent/") + kNowhere, STDIN_FILENO, milliseconds(50));
    EXPECT_EQ(run.startError, ENOENT);
    EXPECT_FALSE(run.timedOut);
}

}  // namespace
}  // namespace parlivo
