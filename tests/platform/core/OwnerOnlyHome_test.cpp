// The home is its user's alone: made owner-only whatever the mask the process was started with,
// an earlier home tightened, and a home another user owns or can write refused before anything
// in it is touched.
#include "platform/core/OwnerOnlyHome.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/db/SqliteDatabase.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

void writeFile(const fs::path& path, mode_t mode) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "contents";
    fs::permissions(path, static_cast<fs::perms>(mode));
}

// The mode of everything below `folder` (symbolic links left out), by its path relative to it.
std::map<std::string, mode_t> modesBelow(const fs::path& folder) {
    std::map<std::string, mode_t> modes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink()) {
            modes[fs::relative(entry.path(), folder).string()] = modeOf(entry.path());
        }
    }
    return modes;
}

// Each test starts under the mask most sessions have, so a mode the code does not set shows.
class OwnerOnlyHomeTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        previousMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(previousMask_);
        SandboxTest::TearDown();
    }

  private:
    mode_t previousMask_ = 077;
};

TEST_F(OwnerOnlyHomeTest, ANewHomeAndWhatTheApplicationMakesInItAreTheOwnersAlone) {
    const fs::path made = fs::path(home()) / "made";
    const std::string home = (made / "for" / "parlivo").string();
    Sandbox::setUp(home);
    const auto& sandbox = Sandbox::current();

    // What the application makes afterwards, as its parts make it.
    std::ofstream(sandbox.documentsPath() + "/message.txt") << "hello";
    fs::create_directories(sandbox.cachesPath() + "/books/1001");
    SqliteDatabase database(sandbox.cachesPath() + "/Parlivo.db");
    ASSERT_TRUE(database.open());
    ASSERT_TRUE(database.executeUpdate("CREATE TABLE T (a TEXT)"));
    database.close();
    // A file brought in from elsewhere would keep its own mode through a plain copy.
    const fs::path picked = fs::path(this->home()) / "picked.mp4";
    writeFile(picked, 0644);
    EXPECT_FALSE(fileio::copyFileOwnerOnly(picked.string(), sandbox.documentsPath() + "/video.mp4", false));
    EXPECT_TRUE(fileio::copyFileOwnerOnly(picked.string(), sandbox.documentsPath() + "/video.mp4", false))
        << "not replaced unless asked";

    const auto modes = modesBelow(made);
    const std::map<std::string, mode_t> expected{
        {"for", 0700},
        {"for/parlivo", 0700},
        {"for/parlivo/Documents", 0700},
        {"for/parlivo/Documents/message.txt", 0600},
        {"for/parlivo/Documents/video.mp4", 0600},
        {"for/parlivo/Library", 0700},
        {"for/parlivo/Library/Caches", 0700},
        {"for/parlivo/Library/Caches/Parlivo.db", 0600},
        {"for/parlivo/Library/Caches/books", 0700},
        {"for/parlivo/Library/Caches/books/1001", 0700},
        {"for/parlivo/Library/Preferences", 0700},
        {"for/parlivo/tmp", 0700},
    };
    EXPECT_EQ(modes, expected);
    EXPECT_EQ(modeOf(made), 0700u);
}

TEST_F(OwnerOnlyHomeTest, AnEarlierHomeIsTightenedAndLinksOutOfItAreNotFollowed) {
    const fs::path home = fs::path(this->home()) / "earlier";
    fs::create_directories(home / "Documents" / "alice");
    fs::create_directories(home / "Library" / "Preferences");
    writeFile(home / "Documents" / "alice" / "msg.db", 0644);
    writeFile(home / "Library" / "Caches" / "tool.sh", 0755);
    writeFile(home / "Library" / "Caches" / "readonly.txt", 0444);
    const fs::path outside = fs::path(this->home()) / "outside.txt";
    writeFile(outside, 0644);
    fs::create_symlink(outside, home / "Documents" / "link");
    fs::create_directory_symlink(this->home(), home / "Documents" / "up");
    ASSERT_EQ(modeOf(home), 0755u);

    Sandbox::setUp(home.string());

    const std::map<std::string, mode_t> expected{
        {"Documents", 0700},
        {"Documents/alice", 0700},
        {"Documents/alice/msg.db", 0600},
        {"Library", 0700},
        {"Library/Caches", 0700},
        {"Library/Caches/readonly.txt", 0400},
        {"Library/Caches/tool.sh", 0700},
        {"Library/Preferences", 0700},
        {"tmp", 0700},
    };
    EXPECT_EQ(modesBelow(home), expected);
    EXPECT_EQ(modeOf(home), 0700u);
    EXPECT_EQ(modeOf(outside), 0644u) << "a link is not followed out of the home";
}

TEST_F(OwnerOnlyHomeTest, AHomeAnotherUserOwnsOrCanWriteIsRefusedAndLeftAsItWas) {
    const fs::path home = fs::path(this->home()) / "shared";
    struct Case {
        const char* what;
        mode_t homeMode;
        std::map<std::string, mode_t> inside;  // made before, by path in the home
        uid_t owner;                           // the user the application runs as
        std::string refusal;
    };
    const uid_t me = ::geteuid();
    const std::string path = home.string();
    const Case cases[] = {
        {"others can write the home",
         0777,
         {},
         me,
         "the home folder " + path +
             " can be written by other users (mode 0777); make it yours alone (chmod 700) "
             "or use another home"},
        {"its group can write the home",
         0775,
         {},
         me,
         "the home folder " + path +
             " can be written by other users (mode 0775); make it yours alone (chmod 700) "
             "or use another home"},
        {"others can write a folder of the sandbox",
         0755,
         {{"Library", 0757}},
         me,
         "the folder " + path +
             "/Library can be written by other users (mode 0757); make it yours alone "
             "(chmod 700) or use another home"},
        {"the home is another user's",
         0700,
         {},
         me + 1,
         "the home folder " + path + " belongs to another user (uid " + std::to_string(me) +
             "); the home must be yours alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directories(home);
        writeFile(home / "note.txt", 0644);
        for (const auto& [folder, mode] : c.inside) {
            fs::create_directories(home / folder);
            fs::permissions(home / folder, static_cast<fs::perms>(mode));
        }
        fs::permissions(home, static_cast<fs::perms>(c.homeMode));
        const auto before = modesBelow(home);

        try {
            makeOwnerOnlyHome(path, {path + "/Documents", path + "/Library", path + "/Library/Caches"},
                              c.owner);
            ADD_FAILURE() << "not refused";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
        }
        EXPECT_EQ(modeOf(home), c.homeMode);
        EXPECT_EQ(modesBelow(home), before) << "nothing made or tightened in a refused home";
    }
}

}  // namespace
}  // namespace parlivo
