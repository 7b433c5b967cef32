// What a start of the built parlivo does with each state it can find its home in: its exit
// status, its first line (the screen's, or the refusal) and what changed in the home. A change
// that turns a state's start into a refusal, or a refusal into a loss, shows here.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileIo.h"
#include "tests/device/ParlivoProcess.h"
#include "tests/support/HomeFiles.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

using Entries = std::map<std::string, std::pair<ino_t, mode_t>>;

// What became of the home.
enum class Home {
    Untouched,  // not an entry made, removed, replaced or re-moded
    Taken,      // the user's alone below the application's own names: nothing there before lost,
                // its files' inodes kept but those of its databases where it was found open, and
                // what was added only below those names; what lies beside them left as it was
};

// How the start is made.
enum class Start {
    Named,           // --home HOME
    ByDefault,       // neither --home nor PARLIVO_HOME: the home is HOME/.local/share/parlivo
    AsOrdinaryUser,  // --home HOME, its files' modes binding even on root (ordinaryUserLauncher)
};

struct HomeState {
    const char* what;
    std::function<void(const fs::path& home)> make;
    int status;
    std::string firstLine;  // "{home}" stands for the home's path
    Home home;
    Start start = Start::Named;
};

// As `chmod -R go+rX` leaves a home, as an earlier version left it.
void openToOthers(const fs::path& home) {
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (!entry.is_symlink()) {
            fs::permissions(entry.path(), static_cast<fs::perms>(entry.is_directory() ? 0755 : 0644));
        }
    }
    fs::permissions(home, static_cast<fs::perms>(0755));
}

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << contents;
}

std::string replaced(std::string line, const std::string& home) {
    const std::string placeholder = "{home}";
    for (std::size_t at; (at = line.find(placeholder)) != std::string::npos;) {
        line.replace(at, placeholder.size(), home);
    }
    return line;
}

std::string firstLineOf(const DeviceRun& run) {
    const std::string& text = run.status == 0 ? run.output : run.errors;
    return text.substr(0, text.find('\n'));
}

bool isDatabaseFile(const std::string& entry) {
    return entry.ends_with(".db") || entry.ends_with(".sqlite");
}

bool isBelowOwnNames(const std::string& entry) {
    for (const char* own : {"Documents", "Library", "tmp", "parlivo.lock", "settings.json"}) {
        if (entry == own || entry.starts_with(std::string(own) + "/")) {
            return true;
        }
    }
    return false;
}

class HomeStatesTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        scratch_ = home() + "/scratch";
        fs::create_directories(scratch_);
    }

    // A start that only quits, offline, on `home`, from `launcher` (shell words before it).
    DeviceRun start(const std::string& home, const std::string& launcher = "") const {
        return quitAtOnce(launcher + parlivoBinary() + " --home '" + home + "'");
    }

    // The same on the default home of the user whose home folder is `userHome`.
    DeviceRun startOnTheDefaultHome(const std::string& userHome) const {
        return quitAtOnce("env -u PARLIVO_HOME HOME='" + userHome + "' " + parlivoBinary());
    }

    DeviceRun quitAtOnce(const std::string& started) const {
        const std::string script = scratch_ + "/quit.txt";
        writeFile(script, "quit\n");
        const std::string errors = scratch_ + "/errors.txt";
        return runShell(started + " --offline --script '" + script + "' 2>'" + errors + "'", errors);
    }

    // A home as a start leaves it, with its stores made.
    fs::path startedHome(const std::string& name) const {
        const fs::path made = fs::path(home()) / name;
        EXPECT_EQ(start(made.string()).status, 0);
        return made;
    }

    std::string scratch_;
};

void expectHome(Home expected, const fs::path& home, const Entries& before, const Entries& after,
                bool walked) {
    switch (expected) {
        case Home::Untouched:
            EXPECT_EQ(after, before);
            return;
        case Home::Taken:
            for (const auto& [entry, inodeAndMode] : after) {
                if (!isBelowOwnNames(entry)) {
                    EXPECT_EQ(inodeAndMode, before.at(entry))
                        << entry << " beside the application's names changed";
                    continue;
                }
                // A link has no mode of its own.
                EXPECT_TRUE(fs::is_symlink(home / entry) || (inodeAndMode.second & 077) == 0)
                    << entry << " not the user's alone";
            }
            for (const auto& [entry, inodeAndMode] : before) {
                ASSERT_TRUE(after.contains(entry)) << entry << " lost";
                // A walk replaces the databases it found open, and its record.
                const bool replacedByTheWalk =
                    walked && ((isDatabaseFile(entry) && (inodeAndMode.second & 077) != 0) ||
                               entry == "Library/.home-walked");
                if (!replacedByTheWalk && !fs::path(entry).parent_path().string().ends_with("Logs") &&
                    entry.find("Preferences") == std::string::npos) {
                    EXPECT_EQ(after.at(entry).first, inodeAndMode.first) << entry << " replaced";
                }
            }
            return;
    }
}

// Every state a start can find, but those of another process (below).
TEST_F(HomeStatesTest, EachStateOfTheHomeStartsOrIsRefusedAsItShould) {
    const std::string window = "Window (0,0,320,568)";
    const std::string removeTheLink =
        "), where parlivo makes its own; remove the link (moving what it leads to in its place, if it is "
        "yours to keep), or use another home";
    const std::string removeTheLock =
        "; parlivo makes that file itself: remove it, or name another folder with --home DIR";
    const fs::path elsewhere = fs::path(home()) / "elsewhere";
    const auto started = [this](const fs::path& home) {
        fs::remove_all(home);
        fs::rename(startedHome("previous"), home);
    };
    const auto restoredDocuments = [](const fs::path& home) {
        writeFile(home / "Documents" / "letter.txt", "letter");
        openToOthers(home);
    };
    const auto someOfItsNames = [](const std::string& names) {
        return "parlivo: the home folder {home} holds some of the names parlivo uses (" + names +
               ") but nothing that only parlivo makes; if it is a home of parlivo's kept without its "
               "Library, "
               "take it as one (touch {home}/parlivo.lock), else name an empty or new folder as the home, or "
               "use "
               "the default one (no --home, PARLIVO_HOME unset)";
    };
    const HomeState states[] = {
        {"a new home", [](const fs::path&) {}, 0, window, Home::Taken},
        {"an empty folder", [](const fs::path& home) { fs::create_directory(home); }, 0, window, Home::Taken},
        {"a new home given its settings first",
         [](const fs::path& home) { writeFile(home / "settings.json", "{}"); }, 0, window, Home::Taken},
        {"an owner-only home", started, 0, window, Home::Taken},
        {"an earlier version's home",
         [&](const fs::path& home) {
             started(home);
             fs::remove(home / "Library" / ".home-walked");
             fs::remove(home / "parlivo.lock");
         },
         0, window, Home::Taken},
        {"a home found open",
         [&](const fs::path& home) {
             started(home);
             openToOthers(home);
         },
         0, window, Home::Taken},
        {"a damaged database in a home found open",
         [&](const fs::path& home) {
             started(home);
             const fs::path database = home / "Library" / "Caches" / "Parlivo.db";
             fs::resize_file(database, fs::file_size(database) * 2 / 3);
             openToOthers(home);
         },
         0, window, Home::Taken},
        {"a folder of other files",
         [](const fs::path& home) {
             writeFile(home / "notes.md", "notes");
             writeFile(home / "src" / "main.cpp", "int main() {}");
             openToOthers(home);
         },
         1,
         "parlivo: the home folder {home} holds files that parlivo did not make (notes.md, src); name an "
         "empty "
         "or "
         "new folder as the home, or use the default one (no --home, PARLIVO_HOME unset)",
         Home::Untouched},
        {"a folder of only some of the application's names",
         [](const fs::path& home) {
             writeFile(home / "Documents" / "letter.txt", "letter");
             writeFile(home / "Media" / "photo.jpg", "photo");
             openToOthers(home);
         },
         1, someOfItsNames("Documents, Media"), Home::Untouched},
        {"the default home holding only Documents, restored from a backup", restoredDocuments, 0, window,
         Home::Taken, Start::ByDefault},
        {"a named folder holding only Documents", restoredDocuments, 1, someOfItsNames("Documents"),
         Home::Untouched},
        {"Documents as a link out of the home",
         [&](const fs::path& home) {
             started(home);
             writeFile(elsewhere / "letter.txt", "letter");
             openToOthers(elsewhere);
             fs::remove_all(home / "Documents");
             fs::create_directory_symlink(elsewhere, home / "Documents");
             openToOthers(home);
         },
         1,
         "parlivo: the home folder {home} holds Documents as a symbolic link (to " + elsewhere.string() +
             removeTheLink,
         Home::Untouched},
        {"the lock file as a link",
         [&](const fs::path& home) {
             started(home);
             writeFile(elsewhere / "lock", "");
             fs::remove(home / "parlivo.lock");
             fs::create_symlink(elsewhere / "lock", home / "parlivo.lock");
         },
         1,
         "parlivo: the home folder {home} holds parlivo.lock as a symbolic link (to " +
             (elsewhere / "lock").string() + removeTheLink,
         Home::Untouched},
        {"the lock file as a folder",
         [&](const fs::path& home) {
             started(home);
             fs::remove(home / "parlivo.lock");
             fs::create_directory(home / "parlivo.lock");
         },
         1, "parlivo: cannot lock the home folder {home} (parlivo.lock is a folder)" + removeTheLock,
         Home::Untouched},
        {"the lock file as a FIFO",
         [&](const fs::path& home) {
             started(home);
             fs::remove(home / "parlivo.lock");
             ASSERT_EQ(::mkfifo((home / "parlivo.lock").c_str(), 0600), 0);
         },
         1, "parlivo: cannot lock the home folder {home} (parlivo.lock is not a plain file)" + removeTheLock,
         Home::Untouched},
        {"the lock file of another user's (root's, to an ordinary user)",
         [&](const fs::path& home) {
             started(home);
             // Only root can give it away; to anyone else, one of their own they cannot write is alike.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown((home / "parlivo.lock").c_str(), 4242, 4242), 0);
             } else {
                 fs::permissions(home / "parlivo.lock", fs::perms::owner_read);
             }
         },
         1, "parlivo: cannot lock the home folder {home} (parlivo.lock: Permission denied)" + removeTheLock,
         Home::Untouched, Start::AsOrdinaryUser},
        {"a home found open with a store its owner cannot write",
         [&](const fs::path& home) {
             started(home);
             openToOthers(home);
             fs::permissions(home / "Library" / "Caches" / "Parlivo.db", static_cast<fs::perms>(0444));
         },
         0, window, Home::Taken, Start::AsOrdinaryUser},
        {"a made home with an editor's backup of its settings",
         [&](const fs::path& home) {
             started(home);
             writeFile(home / "settings.json", "{}");
             writeFile(home / "settings.json~", "{}");
         },
         0, window, Home::Taken},
        {"the settings file as a link to a dotfiles folder",
         [&](const fs::path& home) {
             started(home);
             writeFile(elsewhere / "settings.json", "{}");
             fs::create_symlink(elsewhere / "settings.json", home / "settings.json");
         },
         0, window, Home::Taken},
        {"Library/Caches as a link out of the home",
         [&](const fs::path& home) {
             started(home);
             fs::create_directories(elsewhere);
             fs::rename(home / "Library" / "Caches", elsewhere / "Caches");
             fs::create_directory_symlink(elsewhere / "Caches", home / "Library" / "Caches");
         },
         1,
         "parlivo: the home folder {home} holds Library/Caches as a symbolic link (to " +
             (elsewhere / "Caches").string() + removeTheLink,
         Home::Untouched},
    };
    const fs::path user = fs::path(this->home()) / "user";
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        const fs::path home = state.start == Start::ByDefault ? user / ".local" / "share" / "parlivo"
                                                              : fs::path(this->home()) / "home";
        fs::remove_all(home);
        fs::remove_all(elsewhere);
        fs::create_directories(home.parent_path());
        state.make(home);
        const Entries before = fs::exists(home) ? entriesBelow(home.string()) : Entries{};
        const Entries elsewhereBefore = fs::exists(elsewhere) ? entriesBelow(elsewhere.string()) : Entries{};
        struct stat homeStatus {};
        const bool walked = ::lstat(home.c_str(), &homeStatus) != 0 || (homeStatus.st_mode & 077) != 0 ||
                            !fs::exists(home / "Library" / ".home-walked");

        const DeviceRun run = state.start == Start::ByDefault ? startOnTheDefaultHome(user.string())
                              : state.start == Start::AsOrdinaryUser
                                  ? start(home.string(), ordinaryUserLauncher())
                                  : start(home.string());

        EXPECT_EQ(run.status, state.status) << run.errors;
        EXPECT_EQ(firstLineOf(run), replaced(state.firstLine, home.string())) << run.errors;
        expectHome(state.home, home, before, entriesBelow(home.string()), walked);
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(entriesBelow(elsewhere.string()), elsewhereBefore) << "changed where a link leads";
        }
    }
}

// A home the user cannot write is refused at its lock, naming the way out. Root writes every folder
// unless started without the capability to.
TEST_F(HomeStatesTest, AHomeTheUserCannotWriteIsRefusedAtTheLock) {
    const fs::path home = fs::path(this->home()) / "read-only";
    fs::create_directory(home);
    fs::permissions(home, static_cast<fs::perms>(0500));
    const DeviceRun run = start(home.string(), ordinaryUserLauncher());
    fs::permissions(home, static_cast<fs::perms>(0700));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "parlivo: cannot lock the home folder " + home.string() +
                  " (parlivo.lock: Permission denied); name a folder you can write with --home DIR\n");
    EXPECT_TRUE(fs::is_empty(home));
}

// A second start while a first runs changes nothing of what the first holds, even in a home opened
// to others meanwhile, which it would otherwise walk.
TEST_F(HomeStatesTest, ASecondStartOnARunningHomeChangesNothing) {
    const fs::path home = startedHome("running");
    PromptProcess first(home.string(), scratch_, {"--offline"});
    ASSERT_TRUE(eventually([&] { return lockHolder(home.string()) == first.pid(); }));
    openToOthers(home);
    const Entries before = entriesBelow(home.string());

    const DeviceRun second = start(home.string());

    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(firstLineOf(second),
              "parlivo: the home folder " + home.string() + " is in use by another parlivo (process " +
                  std::to_string(first.pid()) + "); quit it, or name another folder with --home DIR");
    const Entries after = entriesBelow(home.string());
    for (const auto& [entry, inodeAndMode] : before) {
        // What the first start itself writes meanwhile (its logs, its preferences) aside.
        if (entry.find("Logs") == std::string::npos && entry.find("Preferences") == std::string::npos) {
            EXPECT_EQ(after.at(entry), inodeAndMode) << entry;
        }
    }
    EXPECT_EQ(first.finish().status, 0);
}

// A small file system of its own at `folder` while it lives.
class SmallDisk {
  public:
    explicit SmallDisk(const fs::path& folder) : folder_(folder) {
        fs::create_directory(folder);
        mounted_ =
            ::mount("parlivo-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m,mode=0755") == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    int error() const { return error_; }

    // Filled to its last byte by `filler`.
    void fill(const fs::path& filler) const {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string block(65536, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }

  private:
    fs::path folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// A start on a full disk comes up as far as the disk lets it and writes nothing shorter than it
// found: no file of the home is emptied, and once space is freed the next start has all of it.
// Made on a small file system of its own, which only a process allowed to mount one can make.
TEST_F(HomeStatesTest, AStartOnAFullDiskLosesNothing) {
    const fs::path disk = fs::path(scratch_) / "disk";
    const SmallDisk small(disk);
    if (!small.mounted()) {
        GTEST_SKIP() << "this process cannot mount a small file system (" << std::strerror(small.error())
                     << "), so the full disk is not tried";
    }
    const fs::path home = disk / "home";
    const std::string signIn = scratch_ + "/sign-in.txt";
    writeFile(
        signIn,
        "swipe left\nswipe left\ntap #endWelcomeBtn\ntab 3\ntap 立即登录\ntap 请输入账号\ntype 13800000000\n"
        "tap 密码\ntype 123456\ntap 登  录\nwait 2\nquit\n");
    const std::string errors = scratch_ + "/errors.txt";
    const DeviceRun signedIn = runShell(std::string(parlivoBinary()) + " --home '" + home.string() +
                                            "' --script '" + signIn + "' 2>'" + errors + "'",
                                        errors);
    ASSERT_EQ(signedIn.status, 0) << signedIn.errors;
    std::map<std::string, std::uintmax_t> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (entry.is_regular_file()) {
            sizes[entry.path().string()] = entry.file_size();
        }
    }
    const fs::path filler = disk / "filler";
    small.fill(filler);

    const DeviceRun full = start(home.string());
    fs::remove(filler);

    EXPECT_EQ(full.status, 0) << full.errors;
    EXPECT_EQ(firstLineOf(full), "Window (0,0,320,568)") << full.errors;
    // Signed out for this run, said once, and why.
    const std::string signedOut =
        "no space is left on the disk to open the application's data: this run is signed out, and nothing is "
        "lost; the next start with room again is signed in as before";
    const auto said = full.errors.find(signedOut);
    EXPECT_NE(said, std::string::npos) << full.errors;
    EXPECT_EQ(full.errors.find(signedOut, said + 1), std::string::npos) << full.errors;
    EXPECT_EQ(full.errors.find("messaging is not signed in"), std::string::npos) << full.errors;
    for (const auto& [file, size] : sizes) {
        EXPECT_TRUE(fs::exists(file)) << file << " lost";
        if (fs::exists(file) && file.find("/Logs/") == std::string::npos) {
            EXPECT_GE(fs::file_size(file), size) << file << " emptied";
        }
    }
}

}  // namespace
}  // namespace parlivo::testing
