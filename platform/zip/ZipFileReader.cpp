/*
 * Serves minizip's file calls from a WindowedFile made on open and freed on close. Seeks only move
 * its position; a read copies what the window holds there, refills the window through fillWindow,
 * or goes past it for large requests. Both kinds of load use readFileAt, which takes its own
 * offset, so other positioned reads on the same descriptor do not disturb minizip's place in the
 * file.
 */
#include "platform/zip/ZipFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <minizip/ioapi.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo {

namespace {

constexpr std::size_t kWindowSize = 64 * 1024;

// The window holds the file's bytes from windowStart up to windowStart + windowLength; a length of
// 0 means nothing is loaded. The position may lie outside the window, or past the size, until a
// read needs bytes there.
struct WindowedFile {
    int fd = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::uint64_t windowStart = 0;
    std::size_t windowLength = 0;
    bool failed = false;
    std::vector<char> window;
};

// Loads the window around the position; NO at the end of the file or on an error.
bool fillWindow(WindowedFile& file) {
    std::uint64_t start = file.position;
    // With the window at 100000 and the position at 99000, start becomes 34464, so a full window
    // covers 34464 to 99999. The distance limit keeps the position inside it; a longer jump back
    // loads from the position itself.
    if (file.windowLength > 0 && file.position < file.windowStart &&
        file.windowStart - file.position <= kWindowSize) {
        // Moving backwards, as the search for the end record does: the window ends where the
        // last one began, so that the next steps back are in it too.
        start = file.windowStart > kWindowSize ? file.windowStart - kWindowSize : 0;
    }
    if (file.window.empty()) {
        file.window.resize(kWindowSize);
    }
    const ssize_t got = readFileAt(file.fd, file.window.data(), kWindowSize, start);
    if (got < 0) {
        file.failed = true;
    }
    file.windowStart = start;
    file.windowLength = got > 0 ? static_cast<std::size_t>(got) : 0;
    return file.position >= start && file.position < start + file.windowLength;
}

voidpf ZCALLBACK openFile(voidpf openedFile, const void* path, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    const int fd = ::open(static_cast<const char*>(path), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0) {
        return nullptr;
    }
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<WindowedFile>();
    file->fd = fd;
    file->size = static_cast<std::uint64_t>(status.st_size);
    *static_cast<int*>(openedFile) = fd;
    // minizip holds the pointer from here on, and closeFile takes it back.
    return file.release();
}

// Returns fewer bytes than asked when the file ends or a read fails; minizip then tells the two
// apart through fileError.
uLong ZCALLBACK readFile(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& file = *static_cast<WindowedFile*>(stream);
    auto* into = static_cast<char*>(buffer);
    uLong done = 0;
    while (done < size && file.position < file.size) {
        if (file.position >= file.windowStart && file.position < file.windowStart + file.windowLength) {
            const auto offset = static_cast<std::size_t>(file.position - file.windowStart);
            const auto count = std::min<std::uint64_t>(size - done, file.windowLength - offset);
            std::memcpy(into + done, file.window.data() + offset, count);
            done += static_cast<uLong>(count);
            file.position += count;
        } else if (size - done >= kWindowSize) {
            const ssize_t got = readFileAt(file.fd, into + done, size - done, file.position);
            if (got <= 0) {
                file.failed = got < 0;
                break;
            }
            done += static_cast<uLong>(got);
            file.position += static_cast<std::uint64_t>(got);
        } else if (!fillWindow(file)) {
            break;
        }
    }
    return done;
}

uLong ZCALLBACK writeFile(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK tellFile(voidpf, voidpf stream) {
    return static_cast<WindowedFile*>(stream)->position;
}

// Offsets are unsigned, so a step back is a wrapped value: adding 2^64 - 22 to the size gives 22
// bytes before the end. No bound is checked here; readFile returns nothing from a position at or
// past the size.
long ZCALLBACK seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& file = *static_cast<WindowedFile*>(stream);
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            file.position = offset;
            return 0;
        case ZLIB_FILEFUNC_SEEK_CUR:
            file.position += offset;
            return 0;
        case ZLIB_FILEFUNC_SEEK_END:
            file.position = file.size + offset;
            return 0;
        default:
            return -1;
    }
}

int ZCALLBACK closeFile(voidpf openedFile, voidpf stream) {
    const std::unique_ptr<WindowedFile> file(static_cast<WindowedFile*>(stream));
    *static_cast<int*>(openedFile) = -1;
    return ::close(file->fd);
}

int ZCALLBACK fileError(voidpf, voidpf stream) {
    return static_cast<WindowedFile*>(stream)->failed ? 1 : 0;
}

}  // namespace

ssize_t readFileAt(int fd, char* into, std::size_t length, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // An error drops the count of bytes already read, so a non-negative result below length
        // means the file ended.
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

void fillWindowedReadFunctions(zlib_filefunc64_def_s& functions, int& openedFile) {
    functions.zopen64_file = openFile;
    functions.zread_file = readFile;
    functions.zwrite_file = writeFile;
    functions.ztell64_file = tellFile;
    functions.zseek64_file = seekFile;
    functions.zclose_file = closeFile;
    functions.zerror_file = fileError;
    openedFile = -1;
    // The address is kept, not the value, so the int must outlive every archive opened through
    // these functions.
    functions.opaque = &openedFile;
}

}  // namespace parlivo
