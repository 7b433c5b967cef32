#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace parlivo::zipentry {

// An entry's name, read as UTF-8 (ZipEntryName.h), as a path relative to the folder it is
// extracted into. Backslashes are separators too (archives made on Windows use them); empty
// and "." segments are dropped.
// None, with the reason in `refusal`, for a name that could reach outside the folder: an
// absolute path, a drive letter, a ".." segment or a NUL byte. A name of nothing but "."
// segments and separators gives the empty path: the folder itself.
std::optional<std::string> safeRelativePath(std::string_view name, std::string& refusal);

// True for a folder entry: the name ends in a separator.
bool namesFolder(std::string_view name);

// How many folders deep a safe relative path lies: the folders above it, and itself when it
// names a folder ("a/b/c.txt" and "a/b" are 2 deep).
std::size_t folderDepth(std::string_view relative, bool folder);

}  // namespace parlivo::zipentry
