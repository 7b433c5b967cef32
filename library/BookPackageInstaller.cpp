#include "library/BookPackageInstaller.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spdlog/spdlog.h>

#include "foundation/ConfigGlobal.h"
#include "library/BookFolder.h"
#include "platform/core/FileIo.h"
#include "platform/zip/ZipExtractor.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kUniqueSuffixLength = 6;  // mkdtemp's "XXXXXX"

bool prepareBooksFolder() {
    std::error_code error;
    fs::create_directories(ConfigGlobal::cachePathBooks(), error);
    if (error) {
        spdlog::warn("cannot make the books folder: {}", error.message());
    }
    return !error;
}

// The downloaded file is kept under its package name while it is read, so a package that
// does not open stays for a later attempt.
bool copyPackage(const std::string& packagePath, const std::string& zipPath) {
    std::error_code error;
    fs::remove(zipPath, error);
    error = fileio::copyFileOwnerOnly(packagePath, zipPath, true);
    if (error) {
        spdlog::warn("cannot copy the package to {}: {}", zipPath, error.message());
    }
    return !error;
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The hidden folders of one book's unpacking: "<prefix>XXXXXX" while it is unpacked, with
// ".old" appended for a replaced book being removed.
std::string stagingPrefix(const std::string& bookId) {
    return ".unpacking-" + bookId + "-";
}

// Folders left by an unpacking of this book that was killed; installs run one at a time,
// so none of them is in use.
void removeLeftoverStaging(const std::string& booksFolder, const std::string& bookId) {
    const std::string prefix = stagingPrefix(bookId);
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(booksFolder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string rest = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
        if (rest.size() == kUniqueSuffixLength ||
            (rest.size() == kUniqueSuffixLength + 4 && rest.ends_with(".old"))) {
            leftovers.push_back(entry.path());
        }
    }
    for (const auto& leftover : leftovers) {
        fs::remove_all(leftover, error);
    }
}

std::optional<std::string> makeStagingFolder(const std::string& booksFolder, const std::string& bookId) {
    std::string pattern = booksFolder + "/" + stagingPrefix(bookId) + std::string(kUniqueSuffixLength, 'X');
    if (!mkdtemp(pattern.data())) {
        spdlog::warn("cannot make a folder to unpack book {}: {}", bookId, std::strerror(errno));
        return std::nullopt;
    }
    return pattern;
}

// Puts the unpacked folder where the book's folder is. An existing book is exchanged with it
// in one step, so the book's path always holds one whole book; the old one is then removed.
bool swapIntoPlace(const std::string& staging, const std::string& bookFolder) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(bookFolder, error))) {
        fs::rename(staging, bookFolder, error);
        return !error;
    }
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, bookFolder.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(staging, error);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the exchange: the old book is moved aside before the new one
    // takes its place, and back if that fails.
    const std::string retired = staging + ".old";
    fs::rename(bookFolder, retired, error);
    if (error) {
        return false;
    }
    fs::rename(staging, bookFolder, error);
    if (error) {
        std::error_code ignored;
        fs::rename(retired, bookFolder, ignored);
        return false;
    }
    fs::remove_all(retired, error);
    return true;
}

// Opens the package kept at `zipPath` and extracts it into `folder`; the zip is removed once
// it has been opened, whatever the extraction comes to.
bool extractPackage(const std::string& zipPath, const std::string& folder, bool overwrite) {
    ZipExtractor extractor;
    const ZipResult opened = extractor.open(zipPath);
    if (!opened.ok()) {
        spdlog::warn("cannot open the package {}: {}", zipPath, opened.description());
        return false;
    }
    const ZipResult extracted = extractor.extractAll(folder, overwrite);
    extractor.close();
    removeFile(zipPath);
    if (!extracted.ok()) {
        spdlog::warn("cannot unpack the package {}: {}", zipPath, extracted.description());
    }
    return extracted.ok();
}

// Moves every entry of `from` into `to`, replacing entries of the same names; folders present
// in both are merged.
bool mergeInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    for (const auto& entry : fs::directory_iterator(from, error)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory() && fs::is_directory(fs::symlink_status(target))) {
            if (!mergeInto(entry.path(), target)) {
                return false;
            }
            continue;
        }
        fs::remove_all(target, error);
        fs::rename(entry.path(), target, error);
        if (error) {
            spdlog::warn("cannot move {} into place: {}", target.string(), error.message());
            return false;
        }
    }
    return !error;
}

}  // namespace

bool BookPackageInstaller::installBook(const std::string& packagePath, const std::string& bookId) {
    const auto bookFolder = bookfolder::pathInBooksFolder(bookId);
    if (!bookFolder || !prepareBooksFolder()) {
        return false;
    }
    const std::string zipPath = ConfigGlobal::cachePathBooks() + "/" + bookId + ".zip";
    return copyPackage(packagePath, zipPath) && unpackBook(zipPath, *bookFolder);
}

bool BookPackageInstaller::unpackBook(const std::string& zipPath, const std::string& bookFolder) {
    const fs::path folder = fs::path(bookFolder).lexically_normal();
    const fs::path target = folder.has_filename() ? folder : folder.parent_path();
    const std::string booksFolder = target.parent_path().string();
    const std::string name = target.filename().string();
    if (!bookfolder::isSafePathComponent(name)) {
        return false;
    }
    removeLeftoverStaging(booksFolder, name);
    const auto staging = makeStagingFolder(booksFolder, name);
    if (!staging) {
        return false;
    }
    if (extractPackage(zipPath, *staging, false) && swapIntoPlace(*staging, target.string())) {
        return true;
    }
    std::error_code ignored;
    fs::remove_all(*staging, ignored);
    return false;
}

bool BookPackageInstaller::installModule(const std::string& packagePath, const std::string& bookId,
                                         const std::optional<std::string>& moduleName) {
    const auto bookFolder = bookfolder::pathInBooksFolder(bookId);
    if (!bookFolder || (moduleName && !bookfolder::isSafePathComponent(*moduleName)) ||
        !prepareBooksFolder()) {
        return false;
    }
    const std::string zipName =
        moduleName ? bookId + "_" + *moduleName + "_moduletemp.zip" : "moduletemp.zip";
    const std::string zipPath = ConfigGlobal::cachePathBooks() + "/" + zipName;
    return copyPackage(packagePath, zipPath) && unpackModule(zipPath, *bookFolder);
}

bool BookPackageInstaller::unpackModule(const std::string& zipPath, const std::string& bookFolder) {
    const fs::path folder = fs::path(bookFolder).lexically_normal();
    const fs::path target = folder.has_filename() ? folder : folder.parent_path();
    const std::string name = target.filename().string();
    if (!bookfolder::isSafePathComponent(name)) {
        return false;
    }
    // Modules of one book may unpack at the same time: each has a staging folder of its own,
    // and none clears the others'.
    const auto staging = makeStagingFolder(target.parent_path().string(), "module-" + name);
    if (!staging) {
        return false;
    }
    const bool unpacked = extractPackage(zipPath, *staging, true) && mergeInto(*staging, target);
    std::error_code ignored;
    fs::remove_all(*staging, ignored);
    return unpacked;
}

}  // namespace parlivo
