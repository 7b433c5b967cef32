/*
 * Reads files whole and replaces, moves or copies them. The atomic writers share
 * replaceAtomically, which gets a temporary file from createCopyBeside, has a callback fill it and
 * ends in renameOver. Functions on that path throw std::system_error, while moveFileReplacing and
 * copyFileOwnerOnly work through std::filesystem and hand back an error code. nameCopied goes the
 * other way, from a temporary name to the name it was made from.
 */
#include "platform/core/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"

namespace parlivo::fileio {

namespace {

[[noreturn]] void throwError(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

void writeAll(int fd, std::string_view contents, const std::string& path) {
    while (!contents.empty()) {
        const auto written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwError(errno, "cannot write", path);
        }
        // write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the
        // remaining 6.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Reads what comes next into `buffer`, answering how much (0 at the end of the file).
std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& path) {
    for (;;) {
        const auto count = ::read(fd, buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throwError(errno, "cannot read", path);
        }
    }
}

constexpr std::string_view kCopyMark = ".tmp.";
constexpr std::size_t kCopyLetters = 6;  // as mkostemp fills them in

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

// Replaces the file at `path` by a new one that `write` fills (given its descriptor and name): a
// temporary file in the same folder, flushed to disk, given `mode` and renamed over it.
void replaceAtomically(const std::string& path, mode_t mode,
                       const std::function<void(int fd, const std::string& temporary)>& write) {
    // Outside the try block, since a failure here leaves no temporary file to remove.
    CopyBeside copy = createCopyBeside(path);
    try {
        write(copy.fd.get(), copy.path);
        if (::fchmod(copy.fd.get(), mode) != 0) {
            throwError(errno, "cannot set the mode of", copy.path);
        }
        // The flush comes after the mode change and before the rename, so that the name does not
        // come to point at a file whose bytes or mode are not on disk yet.
        if (::fsync(copy.fd.get()) != 0) {
            throwError(errno, "cannot flush", copy.path);
        }
        // Closed by hand because close can still report a write error, and at this point the old
        // file is still in place.
        if (const int error = copy.fd.close(); error != 0) {
            throwError(error, "cannot close", copy.path);
        }
        renameOver(copy.path, path);
    } catch (...) {
        ::unlink(copy.path.c_str());
        throw;
    }
}

}  // namespace

CopyBeside createCopyBeside(const std::string& path) {
    // mkostemp overwrites the trailing X characters in place, so copy.path ends up as the real
    // name.
    CopyBeside copy{Descriptor(), path + std::string(kCopyMark) + std::string(kCopyLetters, 'X')};
    // mkostemp creates the file with mode 0600, so it is never readable by others meanwhile.
    copy.fd.reset(::mkostemp(copy.path.data(), O_CLOEXEC));
    if (copy.fd.get() < 0) {
        throwError(errno, "cannot create a temporary file for", path);
    }
    return copy;
}

std::optional<std::string_view> nameCopied(std::string_view copyName) {
    // Where the mark would have to start. The min keeps the subtraction from wrapping on short
    // names: a.txt.tmp.Ab12Cd has 16 characters, less 11 gives 5 and so a.txt, while a name of 11
    // or fewer gives 0 and is refused.
    const std::size_t mark = copyName.size() - std::min(copyName.size(), kCopyMark.size() + kCopyLetters);
    if (mark == 0 || copyName.substr(mark, kCopyMark.size()) != kCopyMark) {
        return std::nullopt;
    }
    for (const char letter : copyName.substr(mark + kCopyMark.size())) {
        if (std::isalnum(static_cast<unsigned char>(letter)) == 0) {
            return std::nullopt;
        }
    }
    return copyName.substr(0, mark);
}

void renameOver(const std::string& copy, const std::string& path) {
    if (::rename(copy.c_str(), path.c_str()) != 0) {
        throwError(errno, "cannot replace", path);
    }
    syncFolder(std::filesystem::path(path).parent_path().string());
}

std::optional<std::string> readFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwError(errno, "cannot open", path);
    }
    std::string contents;
    char buffer[16384];
    // Ends on a read of 0 bytes; a file of 40000 bytes may arrive as 16384, 16384 and 7232.
    while (const std::size_t count = readSome(fd.get(), buffer, sizeof buffer, path)) {
        contents.append(buffer, count);
    }
    return contents;
}

void writeFileAtomically(const std::string& path, std::string_view contents, mode_t mode) {
    replaceAtomically(
        path, mode, [contents](int fd, const std::string& temporary) { writeAll(fd, contents, temporary); });
}

void replaceWithOwnerOnlyCopy(const std::string& path) {
    // A symbolic link as the last part of the path fails here instead of being replaced by a copy
    // of its target.
    const Descriptor source(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source.get() < 0) {
        throwError(errno, "cannot open", path);
    }
    replaceAtomically(path, 0600, [&source, &path](int fd, const std::string& temporary) {
        char buffer[65536];
        while (const std::size_t count = readSome(source.get(), buffer, sizeof buffer, path)) {
            writeAll(fd, std::string_view(buffer, count), temporary);
        }
    });
}

std::error_code moveFileReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        // Any rename failure leads here, not just one across file systems, and the caller then
        // sees only the result of the copy.
        error = copyFileOwnerOnly(from, to, true);
    }
    return error;
}

std::error_code copyFileOwnerOnly(const std::string& from, const std::string& to, bool replacing) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(from, to, replacing ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
    if (!error) {
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    }
    return error;
}

}  // namespace parlivo::fileio
