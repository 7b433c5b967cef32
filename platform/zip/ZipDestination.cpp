/*
 * Creates an archive's folders and files below one base folder and keeps count of the space left
 * there. prepare() comes first, since the other calls do not create the base folder. createFile()
 * makes the parent folders itself and hands an open descriptor to the caller. Folders already
 * checked and the last known free space are remembered to save system calls.
 */
#include "platform/zip/ZipDestination.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

}  // namespace

ZipDestination::ZipDestination(std::string folder) : folder_(std::move(folder)) {
    // "out//" becomes "out", but a lone "/" stays as it is.
    while (folder_.size() > 1 && folder_.back() == '/') {
        folder_.pop_back();
    }
}

ZipResult ZipDestination::prepare() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error)) {
        return ZipResult::failure(ZipStatus::CannotWrite,
                                  folder_ + ": " + (error ? error.message() : "not a folder"));
    }
    return {};
}

std::string ZipDestination::pathOf(const std::string& relative) const {
    return folder_ + "/" + relative;
}

ZipResult ZipDestination::makeFolder(const std::string& relative, const std::string& entryName) {
    if (relative.empty() || knownFolders_.contains(relative)) {
        return {};
    }
    // Walk down from the top so that every level is checked before anything goes into it.
    std::size_t end = 0;
    // For "a/b/c" the levels are "a", "a/b" and "a/b/c". The last search finds no slash, so substr
    // takes the whole string and the loop ends.
    while (end != std::string::npos) {
        end = relative.find('/', end + 1);
        const std::string level = relative.substr(0, end);
        if (knownFolders_.contains(level)) {
            continue;
        }
        const std::string path = pathOf(level);
        if (::mkdir(path.c_str(), 0777) != 0) {
            const int error = errno;
            struct stat status {};
            // lstat does not follow links, so a symbolic link to a folder also counts as being in
            // the way.
            if (error != EEXIST || ::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
                return ZipResult::failure(
                    ZipStatus::CannotWrite,
                    level + ": " +
                        (error == EEXIST ? "something that is not a folder is in the way" : errnoText(error)),
                    entryName);
            }
        }
        knownFolders_.insert(level);
    }
    return {};
}

ZipResult ZipDestination::createFile(const std::string& relative, bool overwrite,
                                     const std::string& entryName, int& fd) {
    fd = -1;
    const auto slash = relative.rfind('/');
    if (slash != std::string::npos) {
        if (auto made = makeFolder(relative.substr(0, slash), entryName); !made.ok()) {
            return made;
        }
    }
    const std::string path = pathOf(relative);
    // O_EXCL makes open fail with EEXIST when the name is taken, even by a link, so nothing
    // existing is opened by accident.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd = ::open(path.c_str(), kFlags, 0666);
    int error = fd >= 0 ? 0 : errno;
    if (error == EEXIST && overwrite) {
        // An existing file is removed and made anew rather than truncated: truncating makes the
        // file system write the old blocks out at close, and writing into it would also reach
        // whatever else is hard-linked to it. A link in the way is refused, never followed.
        struct stat status {};
        // ENOENT from unlink means the file has gone in the meantime, which suits the second open
        // just as well.
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            error = ELOOP;
        } else if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = errno;
        } else {
            fd = ::open(path.c_str(), kFlags, 0666);
            error = fd >= 0 ? 0 : errno;
        }
    }
    // Success with fd still -1 means that the file exists and was to be kept, so callers must
    // check fd before writing.
    if (fd >= 0 || (!overwrite && error == EEXIST)) {
        return {};
    }
    return ZipResult::failure(
        ZipStatus::CannotWrite,
        relative + ": " + (error == ELOOP ? "a symbolic link is in the way" : errnoText(error)), entryName);
}

ZipResult ZipDestination::makeRoomFor(std::uint64_t bytes, const std::string& entryName) {
    // The volume is asked only when the remembered room is too small. With 100 bytes known, an
    // entry of 30 leaves 70, and a following one of 80 asks again.
    if (bytes > knownRoom_) {
        struct statvfs volume {};
        if (::statvfs(folder_.c_str(), &volume) != 0) {
            return {};  // unknown: the writing itself will tell
        }
        // Widened first so that the product is computed in 64 bits.
        knownRoom_ = std::uint64_t{volume.f_bavail} * volume.f_frsize;
        if (bytes > knownRoom_) {
            return ZipResult::failure(ZipStatus::CannotWrite,
                                      text::format("its %llu bytes do not fit in the %llu bytes free",
                                                   static_cast<unsigned long long>(bytes),
                                                   static_cast<unsigned long long>(knownRoom_)),
                                      entryName);
        }
    }
    // Cannot wrap around, because `bytes` is at most knownRoom_ here.
    knownRoom_ -= bytes;
    return {};
}

void ZipDestination::discard(const std::string& relative) {
    ::unlink(pathOf(relative).c_str());
}

}  // namespace parlivo
