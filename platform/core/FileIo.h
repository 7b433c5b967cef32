#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

#include "platform/core/Descriptor.h"

namespace parlivo::fileio {

// The whole file; none when it does not exist. Any other failure to read it throws
// std::system_error naming the file.
std::optional<std::string> readFile(const std::string& path);

// Replaces the file by `contents` so that it holds either the old or the new contents after a
// crash at any moment: a temporary file in the same folder is written, flushed to disk and
// renamed over it. The file gets `mode`. Throws std::system_error naming the file on failure,
// leaving no temporary file behind.
void writeFileAtomically(const std::string& path, std::string_view contents, mode_t mode);

// Gives the file a new inode holding the same bytes, its owner's alone: a copy written beside it
// as writeFileAtomically writes, renamed over it. A process that opened the file before keeps the
// old inode, which no name reaches any longer. Throws std::system_error naming the file.
void replaceWithOwnerOnlyCopy(const std::string& path);

// A new empty file beside `path` that is to replace it, its owner's alone (0600 whatever the
// mask): its descriptor and its name, `path` followed by ".tmp." and six letters or digits. Throws
// std::system_error naming the file.
struct CopyBeside {
    Descriptor fd;
    std::string path;
};
CopyBeside createCopyBeside(const std::string& path);

// The name of the file that a copy made by createCopyBeside (and cut short before it replaced the
// file) was to replace; none for any other name.
std::optional<std::string_view> nameCopied(std::string_view copyName);

// Renames `copy` over `path` and makes the rename durable. Throws std::system_error naming the
// file.
void renameOver(const std::string& copy, const std::string& path);

// Puts the file at `to`, replacing a file there: renamed when both lie on one file system
// (nothing is copied), else copied (owner-only, as copyFileOwnerOnly) and the source left in
// place. Answers the failure, if any.
std::error_code moveFileReplacing(const std::string& from, const std::string& to);

// Copies the file to `to`, replacing a file there only when `replacing`, and makes the copy its
// owner's alone: a plain copy takes the source's mode past the file-creation mask, so a file
// brought in from elsewhere would be readable by others. Answers the failure, if any.
std::error_code copyFileOwnerOnly(const std::string& from, const std::string& to, bool replacing);

}  // namespace parlivo::fileio
