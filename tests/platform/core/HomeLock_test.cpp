// A lock file that stands in the way is named with the way out that works: parlivo makes that
// file itself, so removing it is the way where the folder can be written; a folder the user cannot
// write needs another.
#include "platform/core/HomeLock.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/OrdinaryUser.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

using HomeLockTest = testing::SandboxTest;

TEST_F(HomeLockTest, ALockFileTheUserCannotOpenIsNamedWithTheWayOut) {
    const fs::path home = fs::path(this->home()) / "locked";
    const std::string removeIt =
        "; parlivo makes that file itself: remove it, or name another folder with --home DIR";
    struct Case {
        const char* what;
        std::function<void(const fs::path& lock)> make;
        fs::perms homeMode;
        std::string refusal;  // after "cannot lock the home folder HOME (parlivo.lock"
    };
    const Case cases[] = {
        {"made read-only by its owner",
         [](const fs::path& lock) {
             std::ofstream(lock).put('\n');
             fs::permissions(lock, fs::perms::owner_read);
         },
         fs::perms::owner_all, ": Permission denied)" + removeIt},
        {"another user's (root's, to an ordinary user)",
         [](const fs::path& lock) {
             std::ofstream(lock).put('\n');
             fs::permissions(lock, static_cast<fs::perms>(0644));
             // Only root can give it away; to anyone else, one of their own they cannot write is alike.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(lock.c_str(), 4242, 4242), 0);
             } else {
                 fs::permissions(lock, fs::perms::owner_read);
             }
         },
         fs::perms::owner_all, ": Permission denied)" + removeIt},
        {"missing, in a folder the user cannot write", [](const fs::path&) {},
         fs::perms::owner_read | fs::perms::owner_exec,
         ": Permission denied); name a folder you can write with --home DIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directory(home);
        c.make(home / HomeLock::kFileName);
        fs::permissions(home, c.homeMode);
        std::string refusal;
        testing::asOrdinaryUser([&] {
            try {
                HomeLock lock(home.string());
            } catch (const std::runtime_error& error) {
                refusal = error.what();
            }
        });
        fs::permissions(home, fs::perms::owner_all);
        EXPECT_EQ(refusal, "cannot lock the home folder " + home.string() + " (parlivo.lock" + c.refusal);
    }
}

}  // namespace
}  // namespace parlivo
