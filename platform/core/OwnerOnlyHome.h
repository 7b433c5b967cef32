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
// cannot), and refuses with HomeRefused, one line naming the folder, the home, one of `folders` or
// a folder it made on the way to the home that belongs to another user or that others can write;
// a refused home is left as it was. A home that others could read (made by an earlier version
// under the usual 022 mask) has the group and other bits taken off everything of `owner`'s in
// it, symbolic links left alone and not followed.
void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders, uid_t owner);

}  // namespace parlivo
