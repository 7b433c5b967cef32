#pragma once

#include <string>

#include <sys/types.h>

namespace parlivo {

// Follows the path to the home component by component, each looked at with lstat and a symbolic
// link on the way looked at as a link before its target is taken, and answers the folder the
// home names: its links resolved once, and what does not exist yet as named. Refuses with
// HomeRefused, naming it, anything on the way through which another user could put a home of
// theirs in its place:
// - a folder or symbolic link that belongs to anyone but `owner` and root;
// - a folder others can write, unless it is sticky as /tmp is (there only an entry's owner may
//   move it away);
// - a folder its group can write, not sticky, unless the group is `owner`'s alone: the group
//   database names no other member of it and it is no other user's primary group, as with a
//   user's private group under the mask 002;
// - a home that is a symbolic link of anyone but `owner`.
// The folder answered, the home itself, is the caller's to look at.
std::string resolvePathToHome(const std::string& home, uid_t owner);

}  // namespace parlivo
