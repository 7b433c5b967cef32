#include "platform/core/OwnerOnlyHome.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"
#include "platform/core/FileIo.h"
#include "platform/core/FileTreeWalk.h"
#include "platform/core/HomeProblems.h"
#include "platform/core/PathToHome.h"
#include "platform/db/SqliteLockHolder.h"
#include "platform/db/SqliteSnapshot.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAndOthers = 077;
constexpr std::string_view kWalkRecordText =
    "parlivo walked this whole home and left it its owner's alone. Without this file, the next start "
    "walks it again.\n";
constexpr std::string_view kJournal = "-journal";

[[noreturn]] void cannotLookAt(const std::string& path) {
    throw fs::filesystem_error("cannot look at the folder", path,
                               std::error_code(errno, std::generic_category()));
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        cannotLookAt(path);
    }
    return status;
}

bool isOwnerOnly(const struct stat& status, uid_t owner) {
    return status.st_uid == owner && (status.st_mode & kGroupAndOthers) == 0;
}

// What a walk takes the group's and others' bits off: an entry of the owner's that has them.
bool isOwnersAndOpen(const struct stat& status, uid_t owner) {
    return status.st_uid == owner && !S_ISLNK(status.st_mode) && (status.st_mode & kGroupAndOthers) != 0;
}

std::string kindOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "the folder";
    }
    if (S_ISREG(status.st_mode)) {
        return "the file";
    }
    return S_ISLNK(status.st_mode) ? "the symbolic link" : "the entry";
}

// An entry another user owns or may write in could be changed beneath the application: what it
// holds would not be the user's alone.
void refuseUnlessOwnerOnly(const std::string& path, const std::string& what, const struct stat& status,
                           uid_t owner) {
    if (auto problem = ownerOnlyProblem(path, what, status, owner)) {
        throw HomeRefused(problem->refusal);
    }
}

// The files SQLite keeps beside a database.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", kJournal};

// The database a file belongs to: itself, or the one SQLite keeps it beside.
std::string_view databaseOf(std::string_view name) {
    for (const std::string_view companion : kCompanions) {
        if (name.ends_with(companion)) {
            name.remove_suffix(companion.size());
            break;
        }
    }
    return name;
}

// The databases the application keeps (Parlivo.db, notification.db, service.sqlite and the
// clients' stores) and the files SQLite keeps beside them.
bool isDatabaseFile(std::string_view name) {
    const std::string_view database = databaseOf(name);
    return database.ends_with(".db") || database.ends_with(".sqlite");
}

// A copy of a database, or its journal, that a walk cut short left beside it.
bool isLeftoverCopy(std::string_view name) {
    if (name.ends_with(kJournal)) {
        name.remove_suffix(kJournal.size());
    }
    const auto copied = fileio::nameCopied(name);
    return copied && isDatabaseFile(*copied);
}

// Names counted, the first few in order kept to be named: a home named by mistake may hold many.
class FewNames {
  public:
    void add(std::string name) {
        ++count_;
        names_.insert(std::move(name));
        if (names_.size() > kNamedEntries) {
            names_.erase(std::prev(names_.end()));
        }
    }
    bool empty() const { return count_ == 0; }
    // "a, b, c and 4 more"
    std::string text() const {
        std::string few;
        for (const auto& name : names_) {
            few += (few.empty() ? "" : ", ") + name;
        }
        return count_ > names_.size() ? few + " and " + std::to_string(count_ - names_.size()) + " more"
                                      : few;
    }

  private:
    std::set<std::string> names_;
    std::size_t count_ = 0;
};

bool holdsWhatOnlyParlivoMakes(const HomeLayout& layout) {
    return std::any_of(layout.madeOnlyByIt.begin(), layout.madeOnlyByIt.end(), [](const std::string& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    });
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

[[noreturn]] void refuseALink(const std::string& home, const fs::path& link, const std::string& name) {
    throw HomeRefused(
        "the home folder " + home + " holds " + name + " as a symbolic link (to " +
        fs::read_symlink(link).string() +
        "), where parlivo makes its own; remove the link (moving what it leads to in its place, if it "
        "is yours to keep), or use another home");
}

// A folder named as the home that holds the user's own files is theirs: it is neither made
// owner-only nor given the application's folders. So is one the user named that holds some of the
// application's names (a memory stick's Documents and Media) but nothing that only the application
// makes. One that holds what only the application makes is its home, whatever else lies beside.
// Only its top is looked at: below the application's own names, everything is the application's.
// A symbolic link among those names would lead what the application keeps, and the walk that
// makes it owner-only, out of the home; the user's own files there, which it only reads, may be
// links.
void refuseWhatParlivoDidNotMake(const std::string& home, const HomeLayout& layout, HomeNamedBy namedBy) {
    FewNames others;
    FewNames own;
    std::optional<fs::path> link;
    for (const auto& entry : fs::directory_iterator(home)) {
        const std::string name = entry.path().filename().string();
        if (!contains(layout.ownNames, name)) {
            others.add(name);
        } else if (contains(layout.userNames, name)) {
            continue;
        } else if (entry.is_symlink()) {
            link = entry.path();
        } else {
            own.add(name);
        }
    }
    const bool parlivos = holdsWhatOnlyParlivoMakes(layout);
    if (!parlivos && !others.empty()) {
        throw HomeRefused(
            "the home folder " + home + " holds files that parlivo did not make (" + others.text() +
            (namedBy == HomeNamedBy::Parlivo
                 ? "); move them out of it, or name an empty or new folder as the home with --home DIR"
                 : "); name an empty or new folder as the home, or use the default one (no --home, "
                   "PARLIVO_HOME unset)"));
    }
    if (link) {
        refuseALink(home, *link, link->filename().string());
    }
    if (!parlivos && !own.empty() && namedBy == HomeNamedBy::User) {
        throw HomeRefused(
            "the home folder " + home + " holds some of the names parlivo uses (" + own.text() +
            ") but nothing that only parlivo makes; if it is a home of parlivo's kept without its "
            "Library, take it as one (touch " +
            home + "/" + HomeLock::kFileName +
            "), else name an empty or new folder as the home, or use the default one (no --home, "
            "PARLIVO_HOME unset)");
    }
}

// The application's folders below the home's top, where a symbolic link would lead its stores out
// of the home as one at the top would.
void refuseLinkedFolders(const std::string& home, const std::string& folder, const HomeLayout& layout) {
    for (const auto& path : layout.folders) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            refuseALink(folder, path, fs::path(path).lexically_relative(home).string());
        }
    }
}

// The walk takes only the application's names at the home's top.
std::function<bool(const char*)> ownNamesOf(const HomeLayout& layout) {
    return [&layout](const char* name) { return contains(layout.ownNames, name); };
}

// Whether the whole home is to be walked. A home that is the owner's alone, with folders that
// are, cannot have gained another user's entries since a walk was recorded; one found open may
// have, and an earlier version's home may hold what it left readable.
bool wholeHomeToWalk(const struct stat& home, const HomeLayout& layout, uid_t owner) {
    if (!isOwnerOnly(home, owner)) {
        return true;
    }
    for (const auto& folder : layout.folders) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 ? !isOwnerOnly(status, owner) : errno != ENOENT) {
            return true;
        }
    }
    struct stat record {};
    return ::lstat(layout.walkRecord.c_str(), &record) != 0 || !S_ISREG(record.st_mode) ||
           record.st_uid != owner;
}

// A database that another connection is open on would be written on in the old file once it is
// replaced; the process is named when this one can see it. Another user's process, even one that
// only reads, is not the owner's to quit: it must end, or the home be another.
HomeProblem inUseProblem(const std::string& database, const std::optional<DatabaseHolder>& holder,
                         uid_t owner) {
    if (!holder || holder->pid <= 0) {
        return {"the database file " + database +
                    " is in use by another process; quit it and start again, or use another home",
                database + " (in use)", HomeProblem::Mend::QuitHolder};
    }
    const std::string process = "process " + std::to_string(holder->pid) + " (" + holder->command + ")";
    if (holder->user && *holder->user != owner) {
        const std::string user = "another user's (uid " + std::to_string(*holder->user) + ")";
        return {"the database file " + database + " is open in " + process + ", " + user +
                    ", which would go on reading the old file once the home is made yours alone; start again "
                    "once that process has ended (its user or root can end it), or use another home",
                database + " (open in " + process + ", " + user + ")", HomeProblem::Mend::AwaitOthers};
    }
    return {"the database file " + database + " is open in " + process +
                ", which would write on in a file the home no longer holds once it is made yours alone; "
                "quit it and start again, or use another home",
            database + " (open in " + process + ")", HomeProblem::Mend::QuitHolder};
}

// Everything below the home, links not followed; answers whether anything there is open to
// others. A database with a second hard link can be read and changed through that link, wherever
// it is, whatever is done to the home's folders; one that another connection is open on would be
// written on in the old file once it is replaced (the copy itself makes sure again).
bool refuseUnlessAllOwnerOnly(const std::string& home, const HomeLayout& layout, uid_t owner) {
    HomeProblems problems(home);
    std::set<std::string> lookedAt;
    bool open = false;
    walkFileTree(home, ownNamesOf(layout), [&](const WalkedEntry& entry) {
        if (auto problem = ownerOnlyProblem(entry.path, kindOf(entry.status), entry.status, owner)) {
            problems.add(std::move(*problem));
            return;
        }
        open = open || isOwnersAndOpen(entry.status, owner);
        if (!S_ISREG(entry.status.st_mode) || !isDatabaseFile(entry.name)) {
            return;
        }
        if (entry.status.st_nlink > 1) {
            const std::string links = std::to_string(entry.status.st_nlink) + " hard links";
            problems.add({"the database file " + entry.path + " has " + links +
                              ", so it can be reached from outside the home; keep a copy of it in its place "
                              "(cp then mv) or use another home",
                          entry.path + " (" + links + ")", HomeProblem::Mend::KeepACopy});
        } else if (const std::string database(databaseOf(entry.path));
                   isOwnersAndOpen(entry.status, owner) && lookedAt.insert(database).second) {
            if (const auto holder = otherConnectionTo(database)) {
                problems.add(inUseProblem(database, holder, owner));
            }
        }
    });
    if (!problems.empty()) {
        throw HomeRefused(problems.refusal());
    }
    return open;
}

// Takes the group's and others' bits off the owner's entries. A database is given a new inode
// instead: another user who opened it while it was readable keeps reading the old one, which no
// longer takes what is written.
class Tightening {
  public:
    explicit Tightening(uid_t owner) : owner_(owner) {}

    void operator()(const WalkedEntry& entry) {
        const bool ownersFile = S_ISREG(entry.status.st_mode) && entry.status.st_uid == owner_;
        if (ownersFile && isLeftoverCopy(entry.name)) {
            ::unlinkat(entry.folder, entry.name, 0);
        } else if (ownersFile && isDatabaseFile(entry.name)) {
            tightenDatabaseFile(entry.path);
        } else if (isOwnersAndOpen(entry.status, owner_)) {
            tightenInPlace(entry);
        }
    }

  private:
    // Opened without following a symbolic link, so the mode changed is the entry's own, whatever
    // is put in its place meanwhile. What cannot be opened (a socket, a file the owner may not
    // read) is left as it is.
    void tightenInPlace(const WalkedEntry& entry) const {
        const Descriptor fd(
            ::openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &status) == 0 && isOwnersAndOpen(status, owner_)) {
            ::fchmod(fd.get(), status.st_mode & 07700);
        }
    }

    // The database itself is copied first, whichever of its files the walk meets first: SQLite
    // writes what its log holds into it and removes the files beside it. What is left beside it
    // is copied as it is.
    void tightenDatabaseFile(const std::string& path) {
        const std::string database(databaseOf(path));
        if (needsTightening(database) && copied_.insert(database).second) {
            if (replaceWithOwnerOnlySnapshot(database) == SnapshotOutcome::InUse) {
                throw HomeRefused(inUseProblem(database, otherConnectionTo(database), owner_).refusal);
            }
        }
        if (path != database && needsTightening(path)) {
            fileio::replaceWithOwnerOnlyCopy(path);
        }
    }

    bool needsTightening(const std::string& path) const {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
               isOwnersAndOpen(status, owner_);
    }

    uid_t owner_;
    std::set<std::string> copied_;
};

void makeOwnerOnly(const std::string& path, const struct stat& status) {
    if ((status.st_mode & kGroupAndOthers) != 0 && ::chmod(path.c_str(), status.st_mode & 07700) != 0) {
        throw fs::filesystem_error("cannot make the folder its owner's alone", path,
                                   std::error_code(errno, std::generic_category()));
    }
}

// Written as it is, not synced: a record lost in a crash only has the next start walk again.
void recordTheWalk(const std::string& walkRecord) {
    const Descriptor fd(
        ::open(walkRecord.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.get() < 0 || ::write(fd.get(), kWalkRecordText.data(), kWalkRecordText.size()) < 0) {
        throw fs::filesystem_error("cannot record the walk of the home", walkRecord,
                                   std::error_code(errno, std::generic_category()));
    }
}

// Makes the home, and the folders on the way to it that do not exist yet, looking at each once
// made: another user may have made one of them first. An existing home is not changed.
void makeHome(const std::string& folder, uid_t owner) {
    std::vector<fs::path> made;
    for (fs::path path(folder); !path.empty() && !fs::exists(path) && path != path.parent_path();
         path = path.parent_path()) {
        made.push_back(path);
    }
    fs::create_directories(folder);
    for (auto path = made.rbegin(); path != made.rend(); ++path) {
        if (*path != fs::path(folder)) {
            refuseUnlessOwnerOnly(path->string(), "the folder", statusOf(path->string()), owner);
        }
    }
}

}  // namespace

HomeLock makeOwnerOnlyHome(const std::string& home, const HomeLayout& layout, uid_t owner,
                           HomeNamedBy namedBy) {
    ::umask(kGroupAndOthers);
    const std::string folder = resolvePathToHome(home, owner);
    makeHome(folder, owner);
    const struct stat homeStatus = statusOf(folder);
    refuseUnlessOwnerOnly(folder, "the home folder", homeStatus, owner);
    refuseWhatParlivoDidNotMake(folder, layout, namedBy);
    refuseLinkedFolders(home, folder, layout);
    // From here on the home is changed, only by the start that holds it: another one still running
    // would go on writing to what this one replaced.
    HomeLock lock(folder);
    const bool walk = wholeHomeToWalk(homeStatus, layout, owner);
    if (walk) {
        ::unlink(layout.walkRecord.c_str());
    }
    // Everything there is looked at before anything is made or changed.
    const bool anythingOpen = walk && refuseUnlessAllOwnerOnly(folder, layout, owner);
    for (const auto& path : layout.folders) {
        fs::create_directories(path);
        const struct stat status = statusOf(path);
        refuseUnlessOwnerOnly(path, "the folder", status, owner);  // made by another meanwhile
        makeOwnerOnly(path, status);
    }
    if (!walk) {
        return lock;
    }
    if (anythingOpen) {
        walkFileTree(folder, ownNamesOf(layout), Tightening(owner));
    }
    // The home goes last, then the record: a walk cut short is taken up again at the next start.
    makeOwnerOnly(folder, homeStatus);
    recordTheWalk(layout.walkRecord);
    return lock;
}

}  // namespace parlivo
