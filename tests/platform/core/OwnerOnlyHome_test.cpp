// The home is its user's alone: made owner-only whatever the mask the process was started with,
// an earlier home tightened, and a home another user owns or can write refused before anything
// in it is touched.
#include "platform/core/OwnerOnlyHome.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/db/SqliteDatabase.h"
#include "tests/support/FolderChain.h"
#include "tests/support/HomeFiles.h"
#include "tests/support/OtherConnection.h"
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

void makeFolder(const fs::path& path, mode_t mode) {
    fs::create_directories(path);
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

// The application's folders in `home` (paths inside it), its own top names and its walk record.
// The folders and the record also tell a home as the application's: these tests' earlier homes
// hold some of them.
HomeLayout layoutOf(std::vector<std::string> folders, std::string walkRecord) {
    std::vector<std::string> madeOnlyByIt = folders;
    madeOnlyByIt.push_back(walkRecord);
    return {std::move(folders),
            {"Documents", "Library", "tmp", HomeLock::kFileName},
            {},
            std::move(madeOnlyByIt),
            std::move(walkRecord)};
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
        {"for/parlivo/Library/.home-walked", 0600},
        {"for/parlivo/Library/Caches", 0700},
        {"for/parlivo/Library/Caches/Parlivo.db", 0600},
        {"for/parlivo/Library/Caches/books", 0700},
        {"for/parlivo/Library/Caches/books/1001", 0700},
        {"for/parlivo/Library/Preferences", 0700},
        {"for/parlivo/parlivo.lock", 0600},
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
        {"Library/.home-walked", 0600},
        {"Library/Caches", 0700},
        {"Library/Caches/readonly.txt", 0400},
        {"Library/Caches/tool.sh", 0700},
        {"Library/Preferences", 0700},
        {"parlivo.lock", 0600},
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
        std::function<void(const fs::path& home)> inside;  // made before
        uid_t owner;                                       // the user the application runs as
        std::string refusal;
    };
    const uid_t me = ::geteuid();
    const std::string path = home.string();
    const fs::path outside = fs::path(this->home()) / "elsewhere";
    const auto none = [](const fs::path&) {};
    // A database of the home that is also a file elsewhere, as another user could leave it.
    const auto linkedFromOutside = [&outside](const fs::path& database) {
        return [&outside, database](const fs::path& home) {
            writeFile(outside / database.filename(), 0600);
            makeFolder(home / database.parent_path(), 0700);
            fs::create_hard_link(outside / database.filename(), home / database);
        };
    };
    const Case cases[] = {
        {"others can write the home", 0777, none, me,
         "the home folder " + path +
             " can be written by other users (mode 0777); make it yours alone (chmod 700) "
             "or use another home"},
        {"its group can write the home", 0775, none, me,
         "the home folder " + path +
             " can be written by other users (mode 0775); make it yours alone (chmod 700) "
             "or use another home"},
        {"others can write a folder of the sandbox", 0755,
         [](const fs::path& home) { makeFolder(home / "Library", 0757); }, me,
         "the folder " + path +
             "/Library can be written by other users (mode 0757); make it yours alone "
             "(chmod 700) or use another home"},
        {"the home is another user's", 0700, none, me + 1,
         "the home folder " + path + " belongs to another user (uid " + std::to_string(me) +
             "); the home must be yours alone: remove it or move it aside (as root if need be), or use "
             "another home"},
        // What another user could have made below the home while it was open to them.
        {"others can write a folder deep in the home", 0700,
         [](const fs::path& home) {
             makeFolder(home / "Library", 0700);
             makeFolder(home / "Library" / "ImService", 0777);
         },
         me,
         "the folder " + path +
             "/Library/ImService can be written by other users (mode 0777); make it yours alone "
             "(chmod 700) or use another home"},
        {"its group can write a file in the home", 0700,
         [](const fs::path& home) { writeFile(home / "Documents" / "alice" / "notes.txt", 0620); }, me,
         "the file " + path +
             "/Documents/alice/notes.txt can be written by other users (mode 0620); make it yours "
             "alone (chmod 600) or use another home"},
        {"a database of the home is a file elsewhere too", 0700,
         linkedFromOutside("Library/ImService/service.sqlite"), me,
         "the database file " + path +
             "/Library/ImService/service.sqlite has 2 hard links, so it can be reached from outside "
             "the home; keep a copy of it in its place (cp then mv) or use another home"},
        {"the log SQLite keeps beside a database is a file elsewhere too", 0755,
         linkedFromOutside("Library/Caches/Parlivo.db-wal"), me,
         "the database file " + path +
             "/Library/Caches/Parlivo.db-wal has 2 hard links, so it can be reached from outside "
             "the home; keep a copy of it in its place (cp then mv) or use another home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(outside);
        fs::create_directories(home);
        writeFile(home / "Documents" / "note.txt", 0644);
        c.inside(home);
        fs::permissions(home, static_cast<fs::perms>(c.homeMode));
        const auto before = modesBelow(home);

        try {
            makeOwnerOnlyHome(path,
                              layoutOf({path + "/Documents", path + "/Library", path + "/Library/Caches"},
                                       path + "/Library/.home-walked"),
                              c.owner);
            ADD_FAILURE() << "not refused";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
        }
        EXPECT_EQ(modeOf(home), c.homeMode);
        auto after = modesBelow(home);
        after.erase(HomeLock::kFileName);  // taken before the walk looks below the top
        EXPECT_EQ(after, before) << "nothing made or tightened in a refused home";
    }
}

// The walk below the home looks at each entry where it is: a link out of the home leads nowhere
// it looks, and only a database's second link lets the home's contents be reached from elsewhere.
TEST_F(OwnerOnlyHomeTest, LinksOutOfTheHomeAndLinkedBookFilesAreTheOwnersBusiness) {
    const fs::path home = fs::path(this->home()) / "linked";
    const fs::path open = fs::path(this->home()) / "open";
    makeFolder(open, 0777);
    writeFile(open / "page.xml", 0666);
    makeFolder(home, 0700);
    fs::create_directories(home / "Documents");
    fs::create_directory_symlink(open, home / "Documents" / "open");
    fs::create_symlink(home / "missing", home / "Documents" / "dangling");
    fs::create_directories(home / "Library" / "Caches" / "books" / "1001");
    fs::create_hard_link(open / "page.xml", home / "Library" / "Caches" / "books" / "1001" / "page.xml");
    fs::permissions(open / "page.xml", static_cast<fs::perms>(0644));

    EXPECT_NO_THROW(makeOwnerOnlyHome(
        home.string(),
        layoutOf({(home / "Documents").string()}, (home / "Documents" / ".home-walked").string()),
        ::geteuid()));
    EXPECT_EQ(modeOf(open), 0777u);
}

// A folder above the home that others can write lets them put another home in its place; so does
// a link of theirs. The home is named where it is meant to be, so these are looked at first.
TEST_F(OwnerOnlyHomeTest, AHomeOthersCanMoveAwayIsRefusedAndASymbolicLinkIsLookedThrough) {
    const fs::path base = fs::canonical(this->home()) / "above";
    const std::string open = (base / "open").string();
    struct Case {
        const char* what;
        fs::path home;
        std::function<void()> make;
        std::string refusal;  // none when the home is taken
    };
    const std::string openRefusal = "the folder " + open +
                                    " above the home can be written by other users (mode 0777); use another "
                                    "home, or let only owners move what is in it (chmod +t)";
    const auto openFolder = [&] { makeFolder(open, 0777); };
    const Case cases[] = {
        {"the home is in a folder others can write", base / "open" / "parlivo", openFolder, openRefusal},
        {"the home is deeper below a folder others can write", base / "open" / "a" / "parlivo", openFolder,
         openRefusal},
        {"the home is a link to a folder in a folder others can write", base / "home",
         [&] {
             openFolder();
             makeFolder(base / "open" / "parlivo", 0700);
             fs::create_directory_symlink(base / "open" / "parlivo", base / "home");
         },
         openRefusal},
        {"the home is a link in a folder others can write", base / "open" / "home",
         [&] {
             openFolder();
             makeFolder(base / "mine", 0700);
             fs::create_directory_symlink(base / "mine", base / "open" / "home");
         },
         openRefusal},
        {"the home is a link to a folder others can write", base / "home",
         [&] {
             makeFolder(base / "mine", 0777);
             fs::create_directory_symlink(base / "mine", base / "home");
         },
         "the home folder " + (base / "mine").string() +
             " can be written by other users (mode 0777); make it yours alone (chmod 700) or use another "
             "home"},
        {"the home is in a sticky folder others can write, as /tmp", base / "sticky" / "parlivo",
         [&] { makeFolder(base / "sticky", 01777); }, ""},
        {"the home is in a folder only its group can write, as one's own group makes them",
         base / "group" / "parlivo", [&] { makeFolder(base / "group", 0775); }, ""},
        {"the home is the owner's link to a folder of theirs", base / "home",
         [&] {
             makeFolder(base / "mine", 0700);
             fs::create_directory_symlink(base / "mine", base / "home");
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base);
        makeFolder(base, 0700);
        c.make();
        const bool existed = fs::exists(c.home);
        const std::string documents = (c.home / "Documents").string();
        try {
            makeOwnerOnlyHome(c.home.string(), layoutOf({documents}, documents + "/.home-walked"),
                              ::geteuid());
            EXPECT_EQ(c.refusal, "") << "taken";
            EXPECT_EQ(modeOf(fs::canonical(documents)), 0700u);
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
            EXPECT_EQ(fs::exists(c.home), existed) << "nothing made";
            EXPECT_FALSE(fs::exists(documents)) << "nothing made";
        }
    }
}

// Only root can give an entry to another user, so only a test run as root can make one.
TEST_F(OwnerOnlyHomeTest, WhatAnotherUserOwnsInOrAsTheHomeIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make an entry another user owns";
    }
    const uid_t other = 4242;
    const fs::path home = fs::path(this->home()) / "seeded";
    const std::string path = home.string();
    const auto givenAway = [other](const fs::path& entry) {
        ASSERT_EQ(::lchown(entry.c_str(), other, other), 0);
    };
    struct Case {
        const char* what;
        std::string home;
        std::function<void()> make;
        std::string refusal;
    };
    const auto belongs = [](const std::string& entry) {
        return entry +
               " belongs to another user (uid 4242); the home must be yours alone: remove it or move it "
               "aside (as root if need be), or use another home";
    };
    const Case cases[] = {
        {"a folder in the home", path,
         [&] {
             makeFolder(home / "Library" / "ImService", 0700);
             givenAway(home / "Library" / "ImService");
         },
         "the folder " + belongs(path + "/Library/ImService")},
        {"a file in the home", path,
         [&] {
             writeFile(home / "Library" / "Caches" / "Parlivo.db", 0600);
             givenAway(home / "Library" / "Caches" / "Parlivo.db");
         },
         "the file " + belongs(path + "/Library/Caches/Parlivo.db")},
        {"a symbolic link in the home", path,
         [&] {
             fs::create_directories(home / "Documents");
             fs::create_symlink("/etc/hostname", home / "Documents" / "link");
             givenAway(home / "Documents" / "link");
         },
         "the symbolic link " + belongs(path + "/Documents/link")},
        {"the home's own link", path + "-link",
         [&] {
             fs::create_directory_symlink(home, path + "-link");
             givenAway(path + "-link");
         },
         "the home folder's symbolic link " + path +
             "-link belongs to another user (uid 4242); the home must be yours alone: name the folder it "
             "leads "
             "to as the home, or use another home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove(path + "-link");
        makeFolder(home / "Documents", 0700);  // a start made it
        c.make();
        try {
            makeOwnerOnlyHome(c.home, layoutOf({c.home + "/Documents"}, c.home + "/Documents/.home-walked"),
                              ::geteuid());
            ADD_FAILURE() << "not refused";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
        }
    }
}

// While it lives, the process may open only `headroom` descriptors more than it holds.
class FewDescriptors {
  public:
    explicit FewDescriptors(rlim_t headroom) {
        ::getrlimit(RLIMIT_NOFILE, &previous_);
        const auto open = std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
        rlimit lowered = previous_;
        lowered.rlim_cur = static_cast<rlim_t>(open) + headroom;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &previous_); }
    FewDescriptors(const FewDescriptors&) = delete;
    FewDescriptors& operator=(const FewDescriptors&) = delete;

  private:
    rlimit previous_{};
};

// A package unpacked in the home may nest folders far deeper than a process may hold
// descriptors: a walk holds a few whatever the depth, and reaches the bottom.
TEST_F(OwnerOnlyHomeTest, AWalkHoldsAFewDescriptorsHoweverDeepTheHome) {
    const fs::path home = fs::path(this->home()) / "deep";
    fs::create_directories(home / "Library" / "Caches");  // a start made it
    const std::string documents = (home / "Documents").string();
    const fs::path page = fs::path(testing::makeFolderChain(documents, 1500)) / "page.xml";
    writeFile(page, 0644);
    {
        const FewDescriptors few(8);
        EXPECT_NO_THROW(Sandbox::setUp(home.string()));
    }
    EXPECT_EQ(modeOf(page), 0600u) << "walked to the bottom";
    testing::removeFolderChain(documents, 1500);
}

// A home that is the owner's alone cannot gain another user's entries, so a start walks the
// whole home only when it may hold them or hold what is readable: a home no start walked (an
// earlier version's), or one found open. Every other start looks no deeper than the top folders,
// whatever is below them, so what a walk would tighten or refuse there stays as it is.
TEST_F(OwnerOnlyHomeTest, TheWholeHomeIsWalkedOnlyWhenNoWalkIsRecordedOrItIsFoundOpen) {
    const fs::path home = fs::path(this->home()) / "walked";
    const fs::path books = home / "Library" / "Caches" / "books";
    const fs::path note = books / "book_7A1_temp";  // left readable as a broken download's note was
    const fs::path record = home / "Library" / ".home-walked";
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string refusal;  // none when the home is taken
        mode_t noteMode;      // 0600 when a walk tightened it
    };
    const Step steps[] = {
        {"a home no start walked, its owner's alone",
         [&] {
             for (const fs::path& folder : {home, home / "Library", home / "Library" / "Caches", books}) {
                 makeFolder(folder, 0700);
             }
             writeFile(note, 0644);
         },
         "", 0600},
        {"the next start", [] {}, "", 0644},
        {"a folder below the top ones that others can write", [&] { makeFolder(books, 0777); }, "", 0644},
        {"the home found open", [&] { makeFolder(home, 0750); },
         "the folder " + books.string() +
             " can be written by other users (mode 0777); make it yours alone (chmod 700) or use another "
             "home",
         0644},
        {"the home still open, the folder made its owner's", [&] { makeFolder(books, 0700); }, "", 0600},
        {"a top folder found open", [&] { makeFolder(home / "Library", 0755); }, "", 0600},
        {"the record of the walk gone", [&] { fs::remove(record); }, "", 0600},
        {"the start after a walk", [] {}, "", 0644},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        fs::permissions(note, static_cast<fs::perms>(0644));
        try {
            Sandbox::setUp(home.string());
            EXPECT_EQ(step.refusal, "") << "taken";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), step.refusal);
        }
        EXPECT_EQ(modeOf(note), step.noteMode);
        EXPECT_EQ(fs::exists(record), step.refusal.empty())
            << "a walk called for is recorded once it is done";
        if (step.refusal.empty()) {
            EXPECT_EQ(modeOf(home), 0700u);
            EXPECT_EQ(modeOf(home / "Library"), 0700u);
        }
    }
}

// Another user's process may have opened a database while an earlier version left it readable.
// Tightened in place, the file would go on taking what is sent after, there for that process to
// read; so each database file SQLite keeps gets a new inode, its bytes and its name kept.
TEST_F(OwnerOnlyHomeTest, ADatabaseOpenedWhileTheHomeWasOpenDoesNotShowWhatIsWrittenAfter) {
    const fs::path home = fs::path(this->home()) / "earlier";
    const fs::path service = home / "Library" / "ImService" / "service.sqlite";
    fs::create_directories(service.parent_path());
    {
        SqliteDatabase database(service.string());
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(database.executeUpdate("CREATE TABLE T (text TEXT)"));
        ASSERT_TRUE(database.executeUpdate("INSERT INTO T VALUES ('sent before')"));
        database.close();
    }
    const std::pair<const char*, bool> files[] = {
        {"Library/Caches/Parlivo.db", true},
        {"Library/Caches/Parlivo.db-shm", true},
        {"Library/Caches/notification.db-journal", true},
        {"Documents/alice/msg.sqlite-wal", true},
        {"Documents/notes.txt", false},
        {"Documents/backup.db.old", false},
    };
    std::map<std::string, ino_t> inodes;
    for (const auto& [file, renewed] : files) {
        writeFile(home / file, 0644);
        struct stat status {};
        ASSERT_EQ(::stat((home / file).c_str(), &status), 0);
        inodes[file] = status.st_ino;
    }
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        fs::permissions(entry.path(), static_cast<fs::perms>(entry.is_directory() ? 0755 : 0644));
    }
    fs::permissions(home, static_cast<fs::perms>(0755));
    const int earlier = ::open(service.c_str(), O_RDONLY | O_CLOEXEC);  // another user's, opened then
    ASSERT_GE(earlier, 0);

    Sandbox::setUp(home.string());
    {
        SqliteDatabase database(service.string());
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(database.executeUpdate("INSERT INTO T VALUES ('sent after')"));
        database.close();
    }

    std::string seen(static_cast<std::size_t>(::lseek(earlier, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(earlier, seen.data(), seen.size(), 0), static_cast<ssize_t>(seen.size()));
    ::close(earlier);
    EXPECT_NE(seen.find("sent before"), std::string::npos);
    EXPECT_EQ(seen.find("sent after"), std::string::npos) << "read through a descriptor opened before";
    EXPECT_NE(fileio::readFile(service.string()).value_or("").find("sent after"), std::string::npos);
    EXPECT_EQ(modeOf(service), 0600u);
    for (const auto& [file, renewed] : files) {
        SCOPED_TRACE(file);
        struct stat status {};
        ASSERT_EQ(::stat((home / file).c_str(), &status), 0);
        EXPECT_EQ(status.st_ino != inodes[file], renewed);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(fileio::readFile((home / file).string()), "contents");
    }
}

// Whoever owns a folder or a link on the way to the home, or may move what is in a folder there,
// could put a home of theirs in its place. Root's are taken: root could do anything anyway. Only
// root can give an entry to another user, so only a test run as root can make one.
TEST_F(OwnerOnlyHomeTest, APathToTheHomeAnotherUserCouldChangeIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make an entry another user owns";
    }
    const uid_t me = ::geteuid();
    const uid_t other = 4242;
    gid_t othersGroup = 0;  // the primary group of a user of the system other than root
    ::setpwent();
    for (const passwd* user = ::getpwent(); user != nullptr && othersGroup == 0; user = ::getpwent()) {
        othersGroup = user->pw_uid != me ? user->pw_gid : 0;
    }
    ::endpwent();
    ASSERT_NE(othersGroup, 0u) << "no other user in the user database";

    const fs::path base = fs::canonical(this->home()) / "way";
    const auto given = [](const fs::path& entry, uid_t uid, gid_t gid) {
        ASSERT_EQ(::lchown(entry.c_str(), uid, gid), 0) << entry;
    };
    struct Case {
        const char* what;
        fs::path home;
        std::function<void()> make;
        uid_t owner;
        std::string refusal;  // none when the home is taken
    };
    const auto othersFolder = [](const fs::path& folder) {
        return "the folder " + folder.string() +
               " above the home belongs to another user (uid 4242), who could move the home away; use "
               "another "
               "home";
    };
    const std::string groupRefusal =
        "), which is not yours alone; use another home, or let only owners move what is in it (chmod +t)";
    const Case cases[] = {
        {"a folder on the way is another user's", base / "theirs" / "parlivo",
         [&] {
             makeFolder(base / "theirs", 0755);
             given(base / "theirs", other, other);
         },
         me, othersFolder(base / "theirs")},
        {"a sticky folder on the way is another user's", base / "sticky" / "parlivo",
         [&] {
             makeFolder(base / "sticky", 01777);
             given(base / "sticky", other, other);
         },
         me, othersFolder(base / "sticky")},
        {"a symbolic link on the way is another user's", base / "link" / "parlivo",
         [&] {
             makeFolder(base / "mine", 0700);
             fs::create_directory_symlink(base / "mine", base / "link");
             given(base / "link", other, other);
         },
         me,
         "the symbolic link " + (base / "link").string() +
             " on the way to the home belongs to another user (uid 4242), who could point it elsewhere; use "
             "another home"},
        {"a folder on the way that a group the system does not know can write", base / "unknown" / "parlivo",
         [&] {
             makeFolder(base / "unknown", 0775);
             given(base / "unknown", me, 4242);
         },
         me,
         "the folder " + (base / "unknown").string() +
             " above the home can be written by its group (gid 4242, mode 0775" + groupRefusal},
        {"a folder on the way that another user's group can write", base / "shared" / "parlivo",
         [&] {
             makeFolder(base / "shared", 0770);
             given(base / "shared", me, othersGroup);
         },
         me,
         "the folder " + (base / "shared").string() + " above the home can be written by its group (gid " +
             std::to_string(othersGroup) + ", mode 0770" + groupRefusal},
        {"root's folders and links on the way to another user's home", base / "root-link" / "parlivo",
         [&] {
             // Walked before: the lock this process makes as root would be another user's entry.
             const fs::path home = base / "root" / "parlivo";
             writeFile(home / "Documents" / ".home-walked", 0600);
             fs::permissions(home / "Documents", static_cast<fs::perms>(0700));
             for (const fs::path& entry : {home, home / "Documents", home / "Documents" / ".home-walked"}) {
                 given(entry, other, other);
             }
             fs::create_directory_symlink(base / "root", base / "root-link");
         },
         other, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base);
        makeFolder(base, 0700);
        c.make();
        const bool existed = fs::exists(c.home);
        try {
            makeOwnerOnlyHome(c.home.string(), layoutOf({}, (c.home / "Documents" / ".home-walked").string()),
                              c.owner);
            EXPECT_EQ(c.refusal, "") << "taken";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
            EXPECT_EQ(fs::exists(c.home), existed) << "nothing made";
        }
    }
}

// Another process, forked, that holds something of the home's from `hold` (which may make only
// the system calls a fork of a threaded process may) until it is let go.
class OtherProcess {
  public:
    explicit OtherProcess(const std::function<bool()>& hold) {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its own copy of the end the test closes to let it go would keep it waiting.
            ::close(release[1]);
            ::close(ready[0]);
            char held = hold() ? 1 : 0;
            if (::write(ready[1], &held, 1) == 1) {
                [[maybe_unused]] const auto ended = ::read(release[0], &held, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char held = 0;
        held_ = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
        release_ = release[1];
    }
    ~OtherProcess() { letGo(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool held() const { return held_; }
    // The process's name, as a refusal names it.
    std::string command() const {
        auto name = fileio::readFile("/proc/" + std::to_string(pid_) + "/comm").value_or("");
        return name.substr(0, name.find('\n'));
    }
    void letGo() {
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
            ::waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// An earlier version's home, left open, with a database: a start would walk it and copy the
// database to a new inode.
fs::path makeOpenHome(const fs::path& home) {
    testing::makeDatabase((home / "Library" / "Caches" / "Parlivo.db").string(), 3, 16);
    writeFile(home / "Documents" / "notes.txt", 0644);
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        fs::permissions(entry.path(), static_cast<fs::perms>(entry.is_directory() ? 0755 : 0644));
    }
    fs::permissions(home, static_cast<fs::perms>(0755));
    return home / "Library" / "Caches" / "Parlivo.db";
}

// A start that is still running writes on in its databases: a second start on the home (the home
// opened meanwhile, so that it would walk it) changes nothing at all, neither a database's inode
// nor a mode nor the record of a walk, and stops at the lock.
TEST_F(OwnerOnlyHomeTest, AHomeAnotherStartHoldsIsNotChangedAtAll) {
    const fs::path home = fs::path(this->home()) / "running";
    const fs::path database = makeOpenHome(home);
    const std::string lockPath = (home / HomeLock::kFileName).string();
    OtherProcess running([path = lockPath.c_str()] {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const int fd = ::open(path, O_RDWR | O_CREAT, 0600);
        return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
    });
    ASSERT_TRUE(running.held());
    const auto before = testing::entriesBelow(home.string());

    try {
        Sandbox::setUp(home.string());
        ADD_FAILURE() << "taken while another start holds it";
    } catch (const std::runtime_error& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "the home folder " + home.string() + " is in use by another parlivo (process " +
                      std::to_string(running.pid()) + "); quit it, or name another folder with --home DIR");
    }
    EXPECT_EQ(testing::entriesBelow(home.string()), before);
    EXPECT_EQ(modeOf(home), 0755u);

    running.letGo();
    Sandbox::setUp(home.string());
    EXPECT_NE(testing::entriesBelow(home.string()).at("Library/Caches/Parlivo.db").first,
              before.at("Library/Caches/Parlivo.db").first);
    EXPECT_EQ(modeOf(database), 0600u);
    EXPECT_EQ(testing::rowsOf(database.string()), 3);
}

// A database being replaced must not be written meanwhile by anyone: what they wrote would go to
// the old file, which the home no longer holds. One another process has a connection open on, or
// one SQLite finds being written, refuses the home; the refusals of one walk are named together,
// with what mends each. What decides is SQLite's own locks, not what /proc shows: a process that
// merely has the file open writes nothing to it.
TEST_F(OwnerOnlyHomeTest, ADatabaseInUseElsewhereIsNotReplacedAndAWalkNamesEveryRefusal) {
    const fs::path home = fs::path(this->home()) / "used";
    const fs::path database = makeOpenHome(home);
    const std::string path = home.string();
    const fs::path service = home / "Library" / "ImService" / "service.sqlite";
    testing::makeDatabase(service.string(), 1, 16);
    fs::permissions(service, static_cast<fs::perms>(0644));
    const std::string databasePath = database.string();

    {
        testing::OtherConnection other(databasePath, testing::OtherConnection::Kind::Idle);
        ASSERT_TRUE(other.open());
        const auto before = testing::entriesBelow(home.string());
        const std::string command =
            fileio::readFile("/proc/" + std::to_string(other.pid()) + "/comm").value();
        const std::string process =
            "process " + std::to_string(other.pid()) + " (" + command.substr(0, command.find('\n')) + ")";
        try {
            Sandbox::setUp(path);
            ADD_FAILURE() << "not refused";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(
                std::string(refused.what()),
                "the database file " + databasePath + " is open in " + process +
                    ", which would write on in a file the home no longer holds once it is made yours alone; "
                    "quit it and start again, or use another home");
        }
        auto after = testing::entriesBelow(home.string());
        after.erase(HomeLock::kFileName);
        EXPECT_EQ(after, before);
    }
    {
        OtherProcess reader([file = databasePath.c_str()] { return ::open(file, O_RDONLY) >= 0; });
        ASSERT_TRUE(reader.held());
        EXPECT_NO_THROW(Sandbox::setUp(path));
        EXPECT_EQ(modeOf(database), 0600u);
        EXPECT_EQ(testing::rowsOf(databasePath), 3);
    }
    fs::permissions(home, static_cast<fs::perms>(0755));
    fs::permissions(service, static_cast<fs::perms>(0644));

    // Written by a connection of this process, which no other process sees.
    {
        SqliteDatabase writer(service.string());
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.executeUpdate("BEGIN IMMEDIATE"));
        ASSERT_TRUE(writer.executeUpdate("INSERT INTO T VALUES ('being sent')"));
        const ino_t inode = testing::entriesBelow(home.string()).at("Library/ImService/service.sqlite").first;
        try {
            Sandbox::setUp(path);
            ADD_FAILURE() << "not refused";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      "the database file " + service.string() +
                          " is in use by another process; quit it and start again, or use another home");
        }
        EXPECT_EQ(testing::entriesBelow(home.string()).at("Library/ImService/service.sqlite").first, inode);
        ASSERT_TRUE(writer.executeUpdate("COMMIT"));
        writer.close();
    }
    Sandbox::setUp(path);
    EXPECT_EQ(testing::rowsOf(service.string()), 2) << "what was written before the copy is in it";
    EXPECT_EQ(modeOf(service), 0600u);

    // Several entries at once: the first few named, and the ways out of all.
    fs::permissions(home, static_cast<fs::perms>(0755));
    for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"}) {
        writeFile(home / "Documents" / "lesson" / name, 0666);
    }
    const fs::path outside = fs::path(this->home()) / "outside.db";
    writeFile(outside, 0600);
    fs::create_hard_link(outside, home / "Documents" / "linked.db");
    try {
        Sandbox::setUp(path);
        ADD_FAILURE() << "not refused";
    } catch (const HomeRefused& refused) {
        const std::string line = refused.what();
        EXPECT_EQ(line.rfind("6 entries in the home " + path + " are not yours alone: ", 0), 0u) << line;
        EXPECT_NE(line.find(" and 3 more; make them yours alone (chmod -R go-w " + path +
                            "), keep a copy of each database in its place (cp then mv) or use another home"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(" (mode 0666)"), std::string::npos) << line;
    }
}

// A process of another user's that reads a database of an opened home (sqlite3 -readonly) is
// not the owner's to quit: the refusal says whose it is, and that it must end first.
TEST_F(OwnerOnlyHomeTest, ADatabaseAnotherUsersProcessReadsIsNamedAsTheirs) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can start a process of another user's";
    }
    const fs::path home = fs::path(this->home()) / "read";
    const fs::path database = makeOpenHome(home);
    {
        SqliteDatabase rollback(database.string());
        ASSERT_TRUE(rollback.open());
        ASSERT_TRUE(rollback.executeUpdate("PRAGMA journal_mode=DELETE"));
    }
    const std::string path = database.string();
    // Opened before it becomes the other user, who could not reach the test's folder; its read
    // transaction holds SQLite's shared lock as that user's.
    OtherProcess reader([&path] {
        sqlite3* db = nullptr;
        return sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
               ::setgid(4242) == 0 && ::setuid(4242) == 0 &&
               sqlite3_exec(db, "BEGIN; SELECT count(*) FROM T;", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    ASSERT_TRUE(reader.held());
    const auto before = testing::entriesBelow(home.string());
    try {
        Sandbox::setUp(home.string());
        ADD_FAILURE() << "not refused";
    } catch (const HomeRefused& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "the database file " + path + " is open in process " + std::to_string(reader.pid()) + " (" +
                      reader.command() +
                      "), another user's (uid 4242), which would go on reading the old file once the home is "
                      "made yours alone; start again once that process has ended (its user or root can end "
                      "it), or use another home");
    }
    auto after = testing::entriesBelow(home.string());
    after.erase(HomeLock::kFileName);
    EXPECT_EQ(after, before);
    reader.letGo();
    EXPECT_NO_THROW(Sandbox::setUp(home.string()));
    EXPECT_EQ(testing::rowsOf(path), 3);
}

// A start cut short while it copied a database leaves the copy; the next start, which walks the
// home again, removes what it left and nothing else.
TEST_F(OwnerOnlyHomeTest, TheCopiesOfAStartCutShortAreRemoved) {
    const fs::path home = fs::path(this->home()) / "cut";
    const fs::path database = makeOpenHome(home);
    const fs::path caches = database.parent_path();
    const std::pair<fs::path, bool> files[] = {
        {caches / "Parlivo.db.tmp.Ab12Cd", false},
        {caches / "Parlivo.db.tmp.Ab12Cd-journal", false},
        {home / "Library" / "ImClient" / "device.sqlite-wal.tmp.x9Y8z7", false},
        {home / "Documents" / "notes.txt.tmp.ABCDEF", true},     // not a database's
        {caches / "Parlivo.db.tmp.toolong", true},               // not a name a copy has
        {home / "Documents" / "backup.db.tmp.Ab12Cd.gz", true},  // nor this
    };
    for (const auto& [file, kept] : files) {
        writeFile(file, 0600);
    }

    Sandbox::setUp(home.string());

    for (const auto& [file, kept] : files) {
        EXPECT_EQ(fs::exists(file), kept) << file;
    }
    EXPECT_EQ(testing::rowsOf(database.string()), 3);
}

// A folder of the user's own named as the home, by mistake or as the user's home directory, is
// not the application's: it is refused before anything in it is changed or made, naming what it
// holds and the way out.
TEST_F(OwnerOnlyHomeTest, AFolderOfOtherFilesNamedAsTheHomeIsLeftAsItIs) {
    const fs::path folder = fs::path(this->home()) / "project";
    const std::string path = folder.string();
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string named;
    };
    const Case cases[] = {
        {"a project", {"run.sh", "notes.md", "src/main.cpp", "Library/Parlivo.db"}, "notes.md, run.sh, src"},
        {"many files", {"e", "d", "c", "b", "a", ".profile"}, ".profile, a, b and 3 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        makeFolder(folder, 0755);
        for (const auto& file : c.files) {
            writeFile(folder / file, 0644);
        }
        const auto before = testing::entriesBelow(folder.string());
        try {
            Sandbox::setUp(path);
            ADD_FAILURE() << "taken";
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      "the home folder " + path + " holds files that parlivo did not make (" + c.named +
                          "); name an empty or new folder as the home, or use the default one (no --home, "
                          "PARLIVO_HOME unset)");
        }
        EXPECT_EQ(testing::entriesBelow(folder.string()), before);
        EXPECT_EQ(modeOf(folder), 0755u);
    }
}

// What stands at the home's top under the application's own names decides whether the folder is
// its home: a symbolic link there, or at one of its folders below, would lead the application's
// files, and the walk that makes them owner-only, out of the home; some of its names without
// anything only it makes are a folder of the user's (a memory stick's Documents and Media), whose
// files are not its to tighten. Each refusal leaves the folder, and where a link leads, as they
// were. A folder that holds what only the application makes is its home, whatever lies beside
// its names, and what lies there is left as it is, neither walked nor changed.
TEST_F(OwnerOnlyHomeTest, WhatTheHomesTopHoldsDecidesWhetherItIsTheApplications) {
    const fs::path folder = fs::path(this->home()) / "stick";
    const fs::path elsewhere = fs::path(this->home()) / "elsewhere";
    const std::string path = folder.string();
    const auto linked = [&](const char* name) {
        return [&, name] {
            makeFolder(elsewhere, 0755);
            writeFile(elsewhere / "letter.txt", 0644);
            fs::create_directories((folder / name).parent_path());
            fs::create_directory_symlink(elsewhere, folder / name);
        };
    };
    const auto linkRefusal = [&](const std::string& name, const fs::path& target) {
        return "the home folder " + path + " holds " + name + " as a symbolic link (to " + target.string() +
               "), where parlivo makes its own; remove the link (moving what it leads to in its place, if it "
               "is yours to keep), or use another home";
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string refusal;  // none when the folder is taken
    };
    const auto with = [&](std::vector<std::pair<std::string, mode_t>> files) {
        return [&, files] {
            for (const auto& [file, mode] : files) {
                if (file.ends_with("/")) {
                    makeFolder(folder / file, mode);
                } else {
                    writeFile(folder / file, mode);
                }
            }
        };
    };
    const auto someOfItsNames = [&](const std::string& names) {
        return "the home folder " + path + " holds some of the names parlivo uses (" + names +
               ") but nothing that only parlivo makes; if it is a home of parlivo's kept without its "
               "Library, "
               "take it as one (touch " +
               path +
               "/parlivo.lock), else name an empty or new folder as the home, or use the default one (no "
               "--home, PARLIVO_HOME unset)";
    };
    // lost+found on a disk of its own is root's: another user's to this one, which a walk refuses.
    const auto withLostAndFound = [&, made = with({{"Library/Caches/", 0755}, {"lost+found/", 0700}})] {
        made();
        writeFile(folder / "lost+found" / "#1234", 0600);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown((folder / "lost+found").c_str(), 4242, 4242), 0);
        }
    };
    const Case cases[] = {
        {"Documents is a link out of the home", linked("Documents"), linkRefusal("Documents", elsewhere)},
        {"Library is a link out of the home", linked("Library"), linkRefusal("Library", elsewhere)},
        {"Library/Caches is a link out of the home", linked("Library/Caches"),
         linkRefusal("Library/Caches", elsewhere)},
        {"Library/Preferences is a link out of the home", linked("Library/Preferences"),
         linkRefusal("Library/Preferences", elsewhere)},
        {"the settings file is a link, which parlivo only reads",
         [&] { fs::create_symlink("/etc/hostname", folder / "settings.json"); }, ""},
        {"a memory stick's Documents and Media",
         with({{"Documents/letter.txt", 0644}, {"Media/photo.jpg", 0644}}),
         someOfItsNames("Documents, Media")},
        {"Documents and Media beside a Library of the user's",
         with({{"Documents/letter.txt", 0644}, {"Media/photo.jpg", 0644}, {"Library/", 0755}}),
         someOfItsNames("Documents, Library, Media")},
        {"an earlier version's home, with its caches",
         with({{"Documents/letter.txt", 0644}, {"Library/Caches/", 0755}}), ""},
        {"an earlier version's home, with its preferences",
         with({{"Media/photo.jpg", 0644}, {"Library/Preferences/", 0755}}), ""},
        {"a home that was locked", with({{"Documents/letter.txt", 0644}, {"parlivo.lock", 0600}}), ""},
        {"a new home given its settings first", with({{"settings.json", 0644}}), ""},
        {"a home with an editor's backup of its settings",
         with({{"Library/Caches/", 0755}, {"settings.json", 0644}, {"settings.json~", 0644}}), ""},
        {"a home on a disk of its own, with lost+found", withLostAndFound, ""},
    };
    const std::vector<std::string> ownNames{"Documents", "Library",       "tmp",         "Applications",
                                            "Media",     "settings.json", "parlivo.lock"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::remove_all(elsewhere);
        makeFolder(folder, 0755);
        c.make();
        const auto before = testing::entriesBelow(path);
        try {
            Sandbox::setUp(path);
            EXPECT_EQ(c.refusal, "") << "taken";
            EXPECT_EQ(modeOf(folder), 0700u);
            const auto after = testing::entriesBelow(path);
            for (const auto& [entry, inodeAndMode] : before) {
                const std::string top = entry.substr(0, entry.find('/'));
                if (std::find(ownNames.begin(), ownNames.end(), top) == ownNames.end()) {
                    EXPECT_EQ(after.at(entry), inodeAndMode) << entry << " changed";
                }
            }
        } catch (const HomeRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
            EXPECT_EQ(testing::entriesBelow(path), before);
            EXPECT_EQ(modeOf(folder), 0755u);
        }
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(modeOf(elsewhere), 0755u);
            EXPECT_EQ(modeOf(elsewhere / "letter.txt"), 0644u);
        }
    }
}

// The default home, which the application names itself, is its own: a user who restored their
// Documents into a new one starts with them. The same folder named by the user is refused, its
// line saying how to take it; a default home of other files is refused with a way out that does
// not name itself.
TEST_F(OwnerOnlyHomeTest, TheDefaultHomeIsTheApplicationsWhateverOfItsNamesItHolds) {
    const fs::path user = fs::path(home()) / "user";
    const fs::path defaultHome = user / ".local" / "share" / "parlivo";
    const fs::path named = fs::path(home()) / "restored";
    const char* previous = std::getenv("HOME");
    const std::string previousHome = previous ? previous : "";
    ::setenv("HOME", user.c_str(), 1);
    for (const auto& folder : {defaultHome, named}) {
        writeFile(folder / "Documents" / "letter.txt", 0644);
        fs::permissions(folder, static_cast<fs::perms>(0755));
    }

    EXPECT_NO_THROW(Sandbox::setUp(defaultHome.string()));
    EXPECT_EQ(modeOf(defaultHome), 0700u);
    EXPECT_EQ(modeOf(defaultHome / "Documents" / "letter.txt"), 0600u);
    EXPECT_TRUE(fs::exists(defaultHome / "Library" / "Caches"));
    try {
        Sandbox::setUp(named.string());
        ADD_FAILURE() << "taken";
    } catch (const HomeRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("(touch " + named.string() + "/parlivo.lock)"),
                  std::string::npos)
            << refused.what();
    }
    fs::remove_all(defaultHome);
    writeFile(defaultHome / "notes.md", 0644);
    try {
        Sandbox::setUp(defaultHome.string() + "/");
        ADD_FAILURE() << "taken";
    } catch (const HomeRefused& refused) {
        EXPECT_EQ(
            std::string(refused.what()),
            "the home folder " + defaultHome.string() +
                " holds files that parlivo did not make (notes.md); move them out of it, or name an empty "
                "or new folder as the home with --home DIR");
    }

    if (previous) {
        ::setenv("HOME", previousHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

// A damaged database in a home found open does not stop the start: the walk gives it its new
// inode with its bytes as they are, the rest of the home is made owner-only, and the next start
// does not walk again.
TEST_F(OwnerOnlyHomeTest, ADamagedDatabaseInAnOpenedHomeIsCopiedAsItIs) {
    const fs::path home = fs::path(this->home()) / "damaged";
    const fs::path database = makeOpenHome(home);
    fs::remove(database);
    testing::makeDatabase(database.string(), 40, 1024);
    fs::resize_file(database, fs::file_size(database) * 2 / 3);
    fs::permissions(database, static_cast<fs::perms>(0644));
    const auto bytes = fileio::readFile(database.string());
    const auto before = testing::entriesBelow(home.string());

    ASSERT_NO_THROW(Sandbox::setUp(home.string()));

    const auto after = testing::entriesBelow(home.string());
    EXPECT_NE(after.at("Library/Caches/Parlivo.db").first, before.at("Library/Caches/Parlivo.db").first);
    EXPECT_EQ(fileio::readFile(database.string()), bytes);
    for (const auto& [entry, inodeAndMode] : after) {
        EXPECT_EQ(inodeAndMode.second & 077, 0u) << entry;
    }
    EXPECT_TRUE(fs::exists(home / "Library" / ".home-walked"));
}

}  // namespace
}  // namespace parlivo
