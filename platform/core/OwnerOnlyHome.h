#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/core/HomeRefused.h"

namespace parlivo {

// Makes `home` and `folders` (paths inside it, in the order given) the user `owner`'s alone:
// sets the process's file-creation mask so that whatever it creates from now on is owner-only
// (folders 0700, files 0600), creates what is missing (std::filesystem::filesystem_error naming
// the entry when it cannot, or cannot read one it walks), and refuses with HomeRefused, one line
// naming what is refused:
// - anything on the path to the home through which another user could put a home of theirs in
//   its place (resolvePathToHome; a home that is a link of the owner's is resolved once and the
//   folder it leads to is looked at in its place);
// - the home, or a folder made on the way to it, that belongs to another user or that others can
//   write;
// - when the whole home is walked, any entry below it (symbolic links not followed) that belongs
//   to another user or that others can write (links have no mode of their own), and a database
//   file below it (".db", ".sqlite" and SQLite's "-wal", "-shm" and "-journal" beside them) with
//   more than one hard link.
// The whole home is walked only when it may hold what another user made or can read: when the
// home or one of `folders` is found open to others (group or other bits) or another user's, or
// when `walkRecord` (a file in one of `folders`) does not say that it was walked. A home that is
// the owner's alone cannot gain another user's entries, so every other start looks at the path
// to the home, the home and `folders` only, whatever the home holds. A walk takes the group and
// other bits off every entry of `owner`'s (symbolic links left alone and not followed; each
// database file given a new inode first, so that a descriptor another user opened while it was
// readable reads on only the old one), makes the home owner-only last and then writes
// `walkRecord`. A walk called for removes the record from the owner's home first, so that a walk
// refused or cut short is done again at the next start; a refused home is otherwise left as it
// was.
void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders,
                       const std::string& walkRecord, uid_t owner);

}  // namespace parlivo
