#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/core/HomeLock.h"
#include "platform/core/HomeRefused.h"

namespace parlivo {

// What the application keeps in its home.
struct HomeLayout {
    // The folders it makes in the home (paths inside it), in the order given.
    std::vector<std::string> folders;
    // The names it makes at the home's top: a folder that holds anything else is not its home,
    // unless it holds something of `madeOnlyByIt` too.
    std::vector<std::string> ownNames;
    // Of `ownNames`, those a user may put in a home before its first start (the settings file),
    // which the application only reads: one may be a symbolic link.
    std::vector<std::string> userNames;
    // What only it makes (paths inside the home): a folder that holds any of these is its home,
    // and one that holds others of its names without any of these is not, unless it named the
    // folder itself.
    std::vector<std::string> madeOnlyByIt;
    // A file in one of `folders` that records a finished walk of the whole home.
    std::string walkRecord;
};

// Who named the folder as the home. The application's default home, which it names itself, is
// its own: taken when it holds only the application's names, whatever they are.
enum class HomeNamedBy { User, Parlivo };

// Makes `home` the user `owner`'s alone, and answers the home's lock, held by this process from
// before anything in the home was changed. Sets the process's file-creation mask so that whatever
// it creates from now on is owner-only (folders 0700, files 0600), creates what is missing
// (std::filesystem::filesystem_error naming the entry when it cannot, or cannot read one it
// walks), and refuses with HomeRefused, one line naming what is refused and a way out:
// - anything on the path to the home through which another user could put a home of theirs in
//   its place (resolvePathToHome; a home that is a link of the owner's is resolved once and the
//   folder it leads to is looked at in its place);
// - the home, or a folder made on the way to it, that belongs to another user or that others can
//   write;
// - a home without anything of `layout.madeOnlyByIt` that holds anything but `layout.ownNames` at
//   its top, or, named by the user, some of them (but `layout.userNames`): a folder of the user's
//   own files named as the home by mistake is not the application's to change. A home with
//   something of `layout.madeOnlyByIt` is the application's, and the other entries at its top
//   are left as they are, neither walked nor changed: the home, its owner's alone, keeps others
//   out of them;
// - a symbolic link among `layout.ownNames` at the home's top (but `layout.userNames`) or at one
//   of `layout.folders`, which would lead what the application keeps there out of the home;
// - when the whole home is walked, every entry below its own names (symbolic links not followed)
//   that belongs to another user or that others can write (links have no mode of their own), a
//   database file there (".db", ".sqlite" and SQLite's "-wal", "-shm" and "-journal" beside
//   them) with more than one hard link, and a database file to be replaced that another process
//   has a connection open on (otherConnectionTo), which would go on writing to the old one (a
//   process of another user's is named as one, which must end before the start).
// Until then nothing is changed; the lock is taken once the home itself is taken (std::runtime_error
// when another start holds it, before anything else is changed).
// The whole home is walked only when it may hold what another user made or can read: when the
// home or one of the folders is found open to others (group or other bits) or another user's, or
// when the walk record does not say that it was walked. A home that is the owner's alone cannot
// gain another user's entries, so every other start looks at the path to the home, the home, its
// top names and the folders only, whatever the home holds. A walk takes the group and other bits
// off every entry of `owner`'s (symbolic links left alone and not followed; each database given a
// new inode first, copied by SQLite under its own lock, so that a descriptor another user opened
// while it was readable reads on only the old one), removes the copies a walk cut short left
// behind, makes the home owner-only last and then writes the record. A walk called for removes
// the record first, so that a walk refused or cut short is done again at the next start.
HomeLock makeOwnerOnlyHome(const std::string& home, const HomeLayout& layout, uid_t owner,
                           HomeNamedBy namedBy = HomeNamedBy::User);

}  // namespace parlivo
