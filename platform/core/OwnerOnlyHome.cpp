#include "platform/core/OwnerOnlyHome.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"
#include "platform/core/FileIo.h"
#include "platform/core/FileTreeWalk.h"
#include "platform/core/PathToHome.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAndOthers = 077;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;
constexpr std::string_view kWalkRecordText =
    "parlivo walked this whole home and left it its owner's alone. Without this file, the next start "
    "walks it again.\n";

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
// holds would not be the user's alone. A link's own mode means nothing (it is always 0777); who
// may replace it is a matter of the folder it is in.
void refuseUnlessOwnerOnly(const std::string& path, const std::string& what, const struct stat& status,
                           uid_t owner) {
    if (status.st_uid != owner) {
        throw HomeRefused(what + " " + path + " belongs to another user (uid " +
                          std::to_string(status.st_uid) + "); the home must be yours alone");
    }
    if (!S_ISLNK(status.st_mode) && (status.st_mode & kWritableByOthers) != 0) {
        throw HomeRefused(what + " " + path + " can be written by other users (mode " +
                          octalMode(status.st_mode) + "); make it yours alone (chmod " +
                          (S_ISDIR(status.st_mode) ? "700" : "600") + ") or use another home");
    }
}

// The databases the application keeps (Parlivo.db, notification.db, service.sqlite and the
// clients' stores) and the files SQLite keeps beside them.
bool isDatabaseFile(std::string_view name) {
    for (const std::string_view companion : {"-wal", "-shm", "-journal"}) {
        if (name.ends_with(companion)) {
            name.remove_suffix(companion.size());
            break;
        }
    }
    return name.ends_with(".db") || name.ends_with(".sqlite");
}

// Whether the whole home is to be walked. A home that is the owner's alone, with folders that
// are, cannot have gained another user's entries since a walk was recorded; one found open may
// have, and an earlier version's home may hold what it left readable.
bool wholeHomeToWalk(const struct stat& home, const std::vector<std::string>& folders,
                     const std::string& walkRecord, uid_t owner) {
    if (!isOwnerOnly(home, owner)) {
        return true;
    }
    for (const auto& folder : folders) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 ? !isOwnerOnly(status, owner) : errno != ENOENT) {
            return true;
        }
    }
    struct stat record {};
    return ::lstat(walkRecord.c_str(), &record) != 0 || !S_ISREG(record.st_mode) || record.st_uid != owner;
}

// Everything below the home, links not followed; answers whether anything there is open to
// others. A database with a second hard link can be read and changed through that link,
// wherever it is, whatever is done to the home's folders.
bool refuseUnlessAllOwnerOnly(const std::string& home, uid_t owner) {
    bool open = false;
    walkFileTree(home, [owner, &open](const WalkedEntry& entry) {
        refuseUnlessOwnerOnly(entry.path, kindOf(entry.status), entry.status, owner);
        if (S_ISREG(entry.status.st_mode) && entry.status.st_nlink > 1 && isDatabaseFile(entry.name)) {
            throw HomeRefused("the database file " + entry.path + " has " +
                              std::to_string(entry.status.st_nlink) +
                              " hard links, so it can be reached from outside the home; keep a copy "
                              "of it in its place (cp then mv) or use another home");
        }
        open = open || (!S_ISLNK(entry.status.st_mode) && (entry.status.st_mode & kGroupAndOthers) != 0);
    });
    return open;
}

// Takes the group and other bits off one entry of the owner's. Opened without following a
// symbolic link, so the mode changed is the entry's own, whatever is put in its place meanwhile.
// A database file is copied to a new inode instead: another user who opened it while it was
// readable keeps reading the old one, which no longer takes what is written.
void tightenEntry(const WalkedEntry& entry, uid_t owner) {
    if (S_ISLNK(entry.status.st_mode) || isOwnerOnly(entry.status, owner) || entry.status.st_uid != owner) {
        return;
    }
    if (S_ISREG(entry.status.st_mode) && isDatabaseFile(entry.name)) {
        fileio::replaceWithOwnerOnlyCopy(entry.path);
        return;
    }
    // What cannot be opened (a socket, a file the owner may not read) is left as it is.
    const Descriptor fd(
        ::openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (fd.get() >= 0 && ::fstat(fd.get(), &status) == 0 && status.st_uid == owner &&
        (status.st_mode & kGroupAndOthers) != 0) {
        ::fchmod(fd.get(), status.st_mode & 07700);
    }
}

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

}  // namespace

void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders,
                       const std::string& walkRecord, uid_t owner) {
    ::umask(kGroupAndOthers);
    const std::string folder = resolvePathToHome(home, owner);
    // The folders made on the way to the home are looked at once made: another user may have
    // made one of them first.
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
    const struct stat homeStatus = statusOf(folder);
    const bool walk = wholeHomeToWalk(homeStatus, folders, walkRecord, owner);
    if (walk && homeStatus.st_uid == owner) {
        ::unlink(walkRecord.c_str());
    }
    refuseUnlessOwnerOnly(folder, "the home folder", homeStatus, owner);
    // Everything there is looked at before anything is made or changed: a refused home is left
    // as it was.
    const bool anythingOpen = walk && refuseUnlessAllOwnerOnly(folder, owner);
    for (const auto& path : folders) {
        fs::create_directories(path);
        const struct stat status = statusOf(path);
        refuseUnlessOwnerOnly(path, "the folder", status, owner);  // made by another meanwhile
        makeOwnerOnly(path, status);
    }
    if (!walk) {
        return;
    }
    if (anythingOpen) {
        walkFileTree(folder, [owner](const WalkedEntry& entry) { tightenEntry(entry, owner); });
    }
    // The home goes last, then the record: a walk cut short is taken up again at the next start.
    makeOwnerOnly(folder, homeStatus);
    recordTheWalk(walkRecord);
}

}  // namespace parlivo
