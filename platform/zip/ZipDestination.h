#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/zip/ZipResult.h"

namespace parlivo {

// The folder an archive is unpacked into. Each sub-folder is made (or checked) once per
// extraction, and never through anything that is not a real folder, so a symbolic link
// already inside the folder cannot carry files elsewhere; files are opened without following
// a link either. Paths given are relative and already safe.
class ZipDestination {
  public:
    explicit ZipDestination(std::string folder);

    // Makes the folder itself, with its parents.
    ZipResult prepare();
    ZipResult makeFolder(const std::string& relative, const std::string& entryName);
    // Makes the file's parent folders and opens a new file for writing into `fd`. With
    // `overwrite` an existing file is removed first (a read-only one too, as the folder allows;
    // a link in the way is refused); without it the file is kept: `fd` is -1 and the result
    // is Ok.
    ZipResult createFile(const std::string& relative, bool overwrite, const std::string& entryName, int& fd);
    // Checks that the file system has room for `bytes` more, before they are written, and
    // counts them as taken. Free space is asked of the file system when the room counted so far
    // is short, so once per extraction as a rule.
    ZipResult makeRoomFor(std::uint64_t bytes, const std::string& entryName);
    // Removes a file left incomplete.
    void discard(const std::string& relative);

  private:
    std::string pathOf(const std::string& relative) const;

    std::string folder_;
    std::unordered_set<std::string> knownFolders_;
    std::uint64_t knownRoom_ = 0;
};

}  // namespace parlivo
