// A helper process is run only from the helpers' folder and only when no one but the user or
// root could have put it there; it reads what it is given and is waited for, but never longer
// than its deadline.
#include "platform/core/HelperProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"
#include "platform/core/FileIo.h"
#include "tests/support/HelperFolder.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using std::chrono::milliseconds;
using testing::FakeHelper;
using ::testing::HasSubstr;

constexpr const char* kHelper = "parlivo_test_helper";

class HelperProcessTest : public testing::SandboxTest {
  protected:
    std::string folder() const { return home() + "/helpers"; }
    // A file holding `bytes`, open for the helper to read.
    Descriptor input(const std::string& bytes) const {
        const std::string path = home() + "/input";
        fileio::writeFileAtomically(path, bytes, 0600);
        return Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    }
};

TEST_F(HelperProcessTest, RunsTheHelperOnItsInputAndGivesWhatItWrote) {
    const FakeHelper helper(folder(), kHelper, "exec cat\n");
    const auto run = runHelper(kHelper, input("pages\n").get(), milliseconds(10'000));
    EXPECT_EQ(run.notRun, "");
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_EQ(run.output, "pages\n");
}

// A helper that never ends (here one waiting for input that never comes) is killed at the
// deadline instead of holding its caller.
TEST_F(HelperProcessTest, AHelperStillRunningAtTheDeadlineIsKilled) {
    const FakeHelper helper(folder(), kHelper, "exec cat\n");
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const Descriptor reading(ends[0]);
    const Descriptor writing(ends[1]);
    const auto run = runHelper(kHelper, reading.get(), milliseconds(50));
    EXPECT_TRUE(run.timedOut);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL);
}

// Run from elsewhere, a copy of the application without its helper, in a build folder others
// may write to, would run whatever another user put where the build had been.
TEST_F(HelperProcessTest, AnywhereButBesideTheExecutableTheHelperIsNotLookedFor) {
    setHelperFolderForTesting("");
    const auto besideThisExecutable = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto run = runHelper("parlivo_pdf_pages", STDIN_FILENO, milliseconds(50));
    EXPECT_THAT(run.notRun,
                HasSubstr((besideThisExecutable / "parlivo_pdf_pages").string() + ": No such file"));
    testing::useTheBuiltHelpers();
    EXPECT_EQ(runHelper("parlivo_pdf_pages", input("").get(), milliseconds(10'000)).notRun, "");
}

// What another user could have put in place or changed is never run: the helper and its folder
// must be the user's or root's, and no one else may write to them. The helper would leave a
// mark.
TEST_F(HelperProcessTest, AHelperSomeoneElseCouldHavePutThereIsNotRun) {
    namespace fs = std::filesystem;
    const std::string mark = home() + "/ran";
    const auto otherUser = [](const std::string& path) {
        if (chown(path.c_str(), 65534, 65534) != 0) {
            ADD_FAILURE() << "chown " << path;
        }
    };
    const struct {
        const char* name;
        std::function<void(const std::string& folder, const std::string& helper)> change;
        const char* why;
        bool asRootOnly;
    } cases[] = {
        {"a folder all may write to", [](auto& folder, auto&) { fs::permissions(folder, fs::perms::all); },
         "may be written by others", false},
        {"a folder its group may write to",
         [](auto& folder, auto&) { fs::permissions(folder, fs::perms::group_write, fs::perm_options::add); },
         "may be written by others", false},
        {"a helper others may write to",
         [](auto&, auto& helper) { fs::permissions(helper, fs::perms::others_write, fs::perm_options::add); },
         "may be written by others", false},
        {"a link to a helper in a folder all may write to",
         [this](auto&, auto& helper) {
             const std::string open = home() + "/open";
             fs::create_directory(open);
             fs::permissions(open, fs::perms::all);
             fs::rename(helper, open + "/" + kHelper);
             fs::create_symlink(open + "/" + kHelper, helper);
         },
         "may be written by others", false},
        {"a helper of another user", [&](auto&, auto& helper) { otherUser(helper); },
         "belongs to another user", true},
        {"a folder of another user", [&](auto& folder, auto&) { otherUser(folder); },
         "belongs to another user", true},
        {"no helper", [](auto&, auto& helper) { fs::remove(helper); }, "No such file", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.asRootOnly && geteuid() != 0) {
            continue;  // only root gives a file away
        }
        fs::remove_all(folder());
        fs::remove_all(home() + "/open");
        fs::remove(mark);
        const FakeHelper helper(folder(), kHelper, ": > '" + mark + "'\n");
        test.change(folder(), helper.path());
        const auto run = runHelper(kHelper, input("").get(), milliseconds(10'000));
        EXPECT_THAT(run.notRun, HasSubstr(test.why));
        EXPECT_FALSE(fs::exists(mark));
    }
}

}  // namespace
}  // namespace parlivo
