/*
 * Builds a zip archive entry by entry through minizip. Adding an entry runs openEntry,
 * writeEntryData where there are bytes, then closeEntry; only openEntry checks that an archive is
 * open, so the other two must follow its success. addFolder collects a tree and passes each item
 * to addFolderEntry or addFile. Errors come back as ZipResult values, and the archive is complete
 * only once close has succeeded.
 */
#include "platform/zip/ZipWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Clock.h"

namespace parlivo {

namespace {

constexpr std::size_t kWriteBufferSize = 1024 * 1024;
// Made by Unix (host 3), zip format 3.0, so that readers take the Unix modes.
constexpr uLong kVersionMadeBy = (3u << 8) | 30u;
constexpr uLong kUtf8NamesFlag = 0x800;
// The Unix mode sits in the upper 16 bits of the external attributes; every file gets 0644,
// whatever its source had.
constexpr uLong kFileAttributes = (S_IFREG | 0644u) << 16;
constexpr uLong kFolderAttributes = ((S_IFDIR | 0755u) << 16) | 0x10u;  // 0x10: the DOS folder bit

zipFile zipHandle(void* archive) {
    return static_cast<zipFile>(archive);
}

// The Clock's time as a zip timestamp (local time; zip cannot hold years before 1980).
zip_fileinfo entryInfo(bool folder) {
    zip_fileinfo info{};
    const auto seconds = static_cast<std::time_t>(Clock::currentTime());
    std::tm local{};
    localtime_r(&seconds, &local);
    if (local.tm_year + 1900 < 1980) {
        // A cleared tm has day 0, which is no date, so the day is set too; the result is 1 January
        // 1980, 00:00:00.
        local = std::tm{};
        local.tm_year = 80;
        local.tm_mday = 1;
    }
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = folder ? kFolderAttributes : kFileAttributes;
    return info;
}

// Closes a file descriptor when it goes out of scope.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

}  // namespace

ZipWriter::ZipWriter() = default;

ZipWriter::~ZipWriter() {
    // The result is lost here, so a caller that must know whether the archive was finished calls
    // close first.
    close();
}

ZipResult ZipWriter::open(const std::string& path) {
    close();
    archive_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (archive_ == nullptr) {
        return ZipResult::failure(ZipStatus::CannotWrite, path + ": " + std::strerror(errno));
    }
    return {};
}

ZipResult ZipWriter::close() {
    if (archive_ == nullptr) {
        return {};
    }
    const int closed = zipClose(zipHandle(archive_), nullptr);
    // zipClose releases the handle even when it fails, so it is cleared before the check; a second
    // close then does nothing.
    archive_ = nullptr;
    if (closed != ZIP_OK) {
        return ZipResult::failure(ZipStatus::CannotWrite, "cannot finish the archive");
    }
    return {};
}

ZipResult ZipWriter::openEntry(const std::string& entryName, bool folder, ZipMethod method,
                               std::uint64_t size) {
    if (archive_ == nullptr) {
        return ZipResult::failure(ZipStatus::NotOpen, "open an archive first", entryName);
    }
    const zip_fileinfo info = entryInfo(folder);
    const bool store = folder || method == ZipMethod::Store;
    // Method 0 stores the bytes as they are. The negative window bits ask for raw deflate, without
    // a zlib header, as zip entries hold it. From 0xffffffff (4294967295) bytes on, the entry gets
    // ZIP64 sizes, because that value in a 32-bit size field marks a ZIP64 entry; one byte less
    // still uses the plain fields.
    const int opened = zipOpenNewFileInZip4_64(
        zipHandle(archive_), entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
        store ? 0 : Z_DEFLATED, store ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
        Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy, kUtf8NamesFlag, size >= 0xffffffffu ? 1 : 0);
    if (opened != ZIP_OK) {
        return ZipResult::failure(ZipStatus::CannotWrite, "cannot start the entry", entryName);
    }
    return {};
}

ZipResult ZipWriter::writeEntryData(const std::string& entryName, const char* data, std::size_t size) {
    // minizip takes at most an unsigned int per call.
    while (size > 0) {
        // 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB; empty data makes no call at all.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, kWriteBufferSize));
        if (zipWriteInFileInZip(zipHandle(archive_), data, chunk) != ZIP_OK) {
            return ZipResult::failure(ZipStatus::CannotWrite, "cannot write the entry", entryName);
        }
        data += chunk;
        size -= chunk;
    }
    return {};
}

ZipResult ZipWriter::closeEntry(const std::string& entryName) {
    if (zipCloseFileInZip(zipHandle(archive_)) != ZIP_OK) {
        return ZipResult::failure(ZipStatus::CannotWrite, "cannot finish the entry", entryName);
    }
    return {};
}

ZipResult ZipWriter::addData(const std::string& entryName, std::string_view bytes, ZipMethod method) {
    ZipResult result = openEntry(entryName, false, method, bytes.size());
    if (!result.ok()) {
        return result;
    }
    result = writeEntryData(entryName, bytes.data(), bytes.size());
    // The entry is closed even after a failed write, so that minizip is not left inside it; the
    // write's error, being the first, is the one reported.
    const ZipResult closed = closeEntry(entryName);
    return result.ok() ? closed : result;
}

ZipResult ZipWriter::addFile(const std::string& entryName, const std::string& sourcePath, ZipMethod method) {
    const int fd = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ZipResult::failure(ZipStatus::CannotRead, sourcePath + ": " + std::strerror(errno), entryName);
    }
    const FileCloser closer{fd};
    struct stat status {};
    // Opening a folder for reading succeeds, so the type is checked on the descriptor before an
    // entry is begun.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return ZipResult::failure(ZipStatus::CannotRead, sourcePath + ": not a regular file", entryName);
    }
    ZipResult result = openEntry(entryName, false, method, static_cast<std::uint64_t>(status.st_size));
    if (!result.ok()) {
        return result;
    }
    std::vector<char> buffer(kWriteBufferSize);
    while (result.ok()) {
        const ssize_t read = ::read(fd, buffer.data(), buffer.size());
        if (read == 0) {
            break;
        }
        if (read < 0) {
            if (errno != EINTR) {
                result = ZipResult::failure(ZipStatus::CannotRead, sourcePath + ": " + std::strerror(errno),
                                            entryName);
            }
            continue;
        }
        result = writeEntryData(entryName, buffer.data(), static_cast<std::size_t>(read));
    }
    const ZipResult closed = closeEntry(entryName);
    return result.ok() ? closed : result;
}

ZipResult ZipWriter::addFolderEntry(const std::string& entryName) {
    // The trailing slash is what marks a folder entry in a zip.
    const std::string name = entryName.ends_with('/') ? entryName : entryName + "/";
    ZipResult result = openEntry(name, true, ZipMethod::Store, 0);
    return result.ok() ? closeEntry(name) : result;
}

ZipResult ZipWriter::addFolder(const std::string& folder, const std::string& prefix, ZipMethod method) {
    namespace fs = std::filesystem;
    struct Item {
        std::string relative;
        bool folder;
    };
    std::vector<Item> items;
    std::error_code error;
    // The whole tree is listed before anything is added, so a walk that fails leaves the archive
    // as it was. symlink_status does not follow links, so links are left out, as are sockets and
    // devices.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto type = it->symlink_status(error).type();
        if (type == fs::file_type::directory || type == fs::file_type::regular) {
            items.push_back(
                {it->path().lexically_relative(folder).generic_string(), type == fs::file_type::directory});
        }
    }
    if (error) {
        return ZipResult::failure(ZipStatus::CannotRead, folder + ": " + error.message());
    }
    // Directory order is unspecified; sorting gives the same tree the same entry order on each
    // run, and a folder comes before its contents because its path is a prefix of theirs: a,
    // a.txt, a/b.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.relative < b.relative; });
    // An empty prefix stays empty, so names do not begin with a slash; docs becomes docs/.
    const std::string base = prefix.empty() || prefix.ends_with('/') ? prefix : prefix + "/";
    for (const Item& item : items) {
        const ZipResult result = item.folder
                                     ? addFolderEntry(base + item.relative)
                                     : addFile(base + item.relative, folder + "/" + item.relative, method);
        // The first failure ends the run; items added before it stay in the archive.
        if (!result.ok()) {
            return result;
        }
    }
    return {};
}

}  // namespace parlivo
