#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>

namespace parlivo {

// The home holds the API token, the messaging tokens and the messages: no other user of the
// machine may read it, nor write in it.
class HomeRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Makes `home` and `folders` (paths inside it, in the order given) the user `owner`'s alone:
// sets the process's file-creation mask so that whatever it creates from now on is owner-only
// (folders 0700, files 0600), creates what is missing (std::filesystem::filesystem_error when it
// cannot), and refuses with HomeRefused, one line naming what is refused:
// - a folder above the home that others can write and that is not sticky (as /tmp is);
// - a home that is a symbolic link of another user's (a link of the owner's is resolved once and
//   the folder it leads to is looked at in its place);
// - the home, a folder made on the way to it, or any entry below it (symbolic links not followed)
//   that belongs to another user or that others can write (links have no mode of their own);
// - a database file below it (".db", ".sqlite" and SQLite's "-wal", "-shm" and "-journal" beside
//   them) with more than one hard link.
// A refused home is left as it was. A home that others could read (made by an earlier version
// under the usual 022 mask) has the group and other bits taken off everything of `owner`'s in
// it, symbolic links left alone and not followed.
void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders, uid_t owner);

}  // namespace parlivo
