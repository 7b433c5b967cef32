#include "platform/zip/ZipExtractor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <minizip/unzip.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Text.h"
#include "platform/zip/Zip64ExtraField.h"
#include "platform/zip/ZipDestination.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipEntryPath.h"
#include "platform/zip/ZipFileReader.h"

namespace parlivo {

namespace {

// Large enough that most package files are inflated and written in one call each.
constexpr std::size_t kBufferSize = 512 * 1024;
constexpr std::size_t kSmallestBuffer = 4096;
constexpr std::size_t kCompressedBufferSize = 64 * 1024;
// Entry names and extra fields are at most 65535 bytes (a 16-bit length).
constexpr std::size_t kNameBufferSize = 65536;
constexpr std::size_t kExtraBufferSize = 65535;
constexpr unsigned long kEncryptedFlag = 1;
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kStored = 0;
constexpr unsigned long kDeflated = Z_DEFLATED;

// The methods other tools write that this reader lacks, by name.
std::string compressionMethodName(unsigned long method) {
    switch (method) {
        case 9:
            return "Deflate64";
        case 12:
            return "bzip2";
        case 14:
            return "LZMA";
        case 93:
            return "Zstandard";
        case 95:
            return "XZ";
        case 98:
            return "PPMd";
        default:
            return "unknown";
    }
}

unzFile handle(void* archive) {
    return static_cast<unzFile>(archive);
}

// One entry's header in the central directory, read in turn into buffers kept from entry to
// entry. Not cleared first: minizip writes the name and the extra field, and only their lengths
// are read.
struct CentralHeader {
    unz_file_info64 info{};
    std::string_view name;
    std::string_view extra;
    std::unique_ptr<char[]> nameBuffer = std::make_unique_for_overwrite<char[]>(kNameBufferSize + 1);
    std::unique_ptr<char[]> extraBuffer = std::make_unique_for_overwrite<char[]>(kExtraBufferSize);

    // Moves to the entry at `index` from the one before it (to the first at 0) and reads its
    // header: false when either cannot be done.
    bool read(void* archive, std::uint64_t index) {
        const int moved = index == 0 ? unzGoToFirstFile(handle(archive)) : unzGoToNextFile(handle(archive));
        if (moved != UNZ_OK ||
            unzGetCurrentFileInfo64(handle(archive), &info, nameBuffer.get(), kNameBufferSize,
                                    extraBuffer.get(), kExtraBufferSize, nullptr, 0) != UNZ_OK) {
            return false;
        }
        name = std::string_view(nameBuffer.get(), std::min<std::size_t>(info.size_filename, kNameBufferSize));
        extra = std::string_view(extraBuffer.get(),
                                 std::min<std::size_t>(info.size_file_extra, kExtraBufferSize));
        return true;
    }
};

// Whether some name of the archive needs its code page (ZipEntryName.h). Names alone are read,
// up to the first that does. A header that cannot be read ends the look: reading the catalogue
// reports it.
bool namesNeedCodePage(void* archive, std::uint64_t entryCount, CentralHeader& header) {
    for (std::uint64_t index = 0; index < entryCount && header.read(archive, index); ++index) {
        if (zipentry::needsCodePage(header.name, header.extra)) {
            return true;
        }
    }
    return false;
}

// The Unix file type kept in the high half of the external attributes.
mode_t unixFileType(const unz_file_info64& info) {
    return static_cast<mode_t>(info.external_fa >> 16) & S_IFMT;
}

ZipResult writeAll(int fd, const char* data, std::size_t size, const std::string& entryName) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ZipResult::failure(ZipStatus::CannotWrite, std::strerror(errno), entryName);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

constexpr std::uint64_t kLocalHeaderSize = 30;

// Where an entry's local header and stored bytes lie in the archive file.
struct StoredRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::size_t entry = 0;  // its index in the catalogue
};

// Reads the entry's local header to find where its stored bytes begin, and the bytes its
// header and data take. `zip64Offset` is the header's offset from a ZIP64 field, or the marker
// when there is none.
ZipResult locateStoredBytes(void* archive, ZipEntryFacts& entry, std::uint64_t nameLength,
                            std::uint64_t zip64Offset, StoredRange& range) {
    // minizip reads only the 32-bit offset, and would look for such a header at the marker.
    if (zip64Offset > zip64::kMarker) {
        return ZipResult::failure(ZipStatus::Unsupported, "entries past 4 GiB are not supported", entry.name);
    }
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(handle(archive), &method, &level, 1) != UNZ_OK) {
        return ZipResult::failure(ZipStatus::Corrupt, "unreadable local header", entry.name);
    }
    entry.dataOffset = unzGetCurrentFileZStreamPos64(handle(archive));
    // The local name is as long as the central one (minizip checks it); with the file just
    // opened, what is left of the local extra field is all of it.
    const auto localExtra =
        static_cast<std::uint64_t>(std::max(0, unzGetLocalExtrafield(handle(archive), nullptr, 0)));
    unzCloseCurrentFile(handle(archive));
    const std::uint64_t headerSize = kLocalHeaderSize + nameLength + localExtra;
    range.start = entry.dataOffset >= headerSize ? entry.dataOffset - headerSize : 0;
    range.end = entry.dataOffset + std::min(entry.compressedSize, UINT64_MAX - entry.dataOffset);
    return {};
}

// The first entry, by place in the file, whose header or data shares bytes with another's. A
// few kilobytes that name one deflated stream hundreds of times unpack into hundreds of
// megabytes so; no archive a tool writes has such entries.
std::optional<std::size_t> firstOverlappingEntry(std::vector<StoredRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const StoredRange& a, const StoredRange& b) {
        return a.start != b.start ? a.start < b.start : a.entry < b.entry;
    });
    for (std::size_t index = 1; index < ranges.size(); ++index) {
        if (ranges[index].start < ranges[index - 1].end) {
            return ranges[index].entry;
        }
    }
    return std::nullopt;
}

// Only the end-of-central-directory record: its signature, no entries, and the comment it
// announces.
bool isEmptyArchive(const std::string& path, const struct stat& status) {
    constexpr std::size_t kEndRecordSize = 22;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (!S_ISREG(status.st_mode) || size < kEndRecordSize || size > kEndRecordSize + 0xffff) {
        return false;
    }
    unsigned char record[kEndRecordSize];
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(record), kEndRecordSize)) {
        return false;
    }
    const auto littleEndian16 = [&record](std::size_t at) {
        return static_cast<std::size_t>(record[at]) | static_cast<std::size_t>(record[at + 1]) << 8;
    };
    return std::memcmp(record, "PK\x05\x06", 4) == 0 && littleEndian16(8) == 0 && littleEndian16(10) == 0 &&
           size == kEndRecordSize + littleEndian16(20);
}

// A split archive's last part has an end record naming a disk other than the first; its first
// part begins with the spanning signature. minizip reads neither.
bool isSplitArchive(const std::string& path, const struct stat& status) {
    constexpr std::size_t kEndRecordSize = 22;
    constexpr std::size_t kLongestTail = kEndRecordSize + 0xffff;
    const auto size = static_cast<std::size_t>(status.st_size);
    std::ifstream file(path, std::ios::binary);
    std::string head(4, '\0');
    if (!S_ISREG(status.st_mode) || size < kEndRecordSize || !file.read(head.data(), 4)) {
        return false;
    }
    if (head == "PK\x07\x08") {
        return true;
    }
    std::string tail(std::min(size, kLongestTail), '\0');
    file.seekg(static_cast<std::streamoff>(size - tail.size()));
    if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size()))) {
        return false;
    }
    const auto end = tail.rfind("PK\x05\x06", tail.size() - kEndRecordSize);
    // The number of this disk and of the disk where the central directory starts.
    return end != std::string::npos &&
           (tail[end + 4] != 0 || tail[end + 5] != 0 || tail[end + 6] != 0 || tail[end + 7] != 0);
}

}  // namespace

ZipExtractor::ZipExtractor(ZipLimits limits) : limits_(limits) {}

ZipExtractor::~ZipExtractor() {
    close();
}

void ZipExtractor::onProgress(Progress progress) {
    progress_ = std::move(progress);
}

ZipResult ZipExtractor::open(const std::string& path) {
    close();
    zlib_filefunc64_def readFunctions{};
    fillWindowedReadFunctions(readFunctions, archiveFile_);
    archive_ = unzOpen2_64(path.c_str(), &readFunctions);
    if (archive_ != nullptr) {
        return {};
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return ZipResult::failure(ZipStatus::CannotOpen, path + ": " + std::strerror(errno));
    }
    // minizip never finds an end record at the very start of the file, which is where an
    // archive without entries has it.
    if (isEmptyArchive(path, status)) {
        return ZipResult::failure(ZipStatus::NoEntries, path);
    }
    if (isSplitArchive(path, status)) {
        return ZipResult::failure(ZipStatus::Unsupported,
                                  path + ": a split archive; join its parts into one first");
    }
    return ZipResult::failure(ZipStatus::CannotOpen, path + ": not a zip archive");
}

void ZipExtractor::close() {
    if (archive_ != nullptr) {
        unzClose(handle(archive_));
        archive_ = nullptr;
    }
}

int ZipExtractor::percentDone(std::size_t entriesDone, std::size_t entryCount) {
    if (entryCount == 0) {
        return 0;
    }
    return static_cast<int>(std::uint64_t{entriesDone} * 100 / entryCount);
}

ZipResult ZipExtractor::extractAll(const std::string& folder, bool overwrite) {
    if (archive_ == nullptr) {
        return ZipResult::failure(ZipStatus::NotOpen, "open an archive first");
    }
    std::vector<Entry> entries;
    ZipResult result = readCatalogue(entries);
    ZipDestination destination(folder);
    if (result.ok()) {
        result = destination.prepare();
    }
    if (result.ok()) {
        result = extractEntries(entries, destination, overwrite);
    }
    if (!result.ok()) {
        spdlog::warn("unpacking into {} failed: {}", folder, result.description());
    }
    return result;
}

ZipResult ZipExtractor::readCatalogue(std::vector<Entry>& entries) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(handle(archive_), &global) != UNZ_OK) {
        return ZipResult::failure(ZipStatus::Corrupt, "unreadable central directory");
    }
    if (global.number_entry == 0) {
        return ZipResult::failure(ZipStatus::NoEntries, "");
    }
    if (global.number_entry > limits_.maxEntries) {
        return ZipResult::failure(ZipStatus::TooManyEntries,
                                  text::format("%llu entries, at most %llu allowed",
                                               static_cast<unsigned long long>(global.number_entry),
                                               static_cast<unsigned long long>(limits_.maxEntries)));
    }
    CentralHeader header;
    entries.reserve(global.number_entry);
    const bool inGb18030 = namesNeedCodePage(archive_, global.number_entry, header);
    std::string storedNames;
    std::uint64_t declaredTotal = 0;
    std::vector<StoredRange> stored;
    for (std::uint64_t index = 0; index < global.number_entry; ++index) {
        if (!header.read(archive_, index)) {
            return ZipResult::failure(
                ZipStatus::Corrupt,
                text::format("unreadable header of entry %llu", static_cast<unsigned long long>(index + 1)));
        }
        const unz_file_info64& info = header.info;
        Entry entry;
        entry.name =
            zipentry::decodedName(header.name, header.extra, (info.flag & kUtf8NameFlag) != 0, inGb18030);
        std::string refusal;
        auto relative = zipentry::safeRelativePath(entry.name, refusal);
        if (!relative) {
            return ZipResult::failure(ZipStatus::UnsafeEntry, refusal, entry.name);
        }
        if (unixFileType(info) == S_IFLNK) {
            return ZipResult::failure(ZipStatus::UnsafeEntry, "symbolic link", entry.name);
        }
        entry.storedAt = storedNames.size();
        entry.storedSize = header.name.size();
        storedNames += header.name;
        entry.relative = std::move(*relative);
        entry.folder = zipentry::namesFolder(entry.name) || unixFileType(info) == S_IFDIR;
        if (entry.relative.empty() && !entry.folder) {
            return ZipResult::failure(ZipStatus::UnsafeEntry, "a file named as the folder itself",
                                      entry.name);
        }
        if (const std::size_t depth = zipentry::folderDepth(entry.relative, entry.folder);
            depth > limits_.maxFolderDepth) {
            return ZipResult::failure(ZipStatus::TooDeep,
                                      text::format("%zu folders deep, at most %llu allowed", depth,
                                                   static_cast<unsigned long long>(limits_.maxFolderDepth)),
                                      entry.name);
        }
        if (!entry.folder) {
            if ((info.flag & kEncryptedFlag) != 0) {
                return ZipResult::failure(ZipStatus::Unsupported, "encrypted", entry.name);
            }
            if (info.compression_method != kStored && info.compression_method != kDeflated) {
                return ZipResult::failure(
                    ZipStatus::Unsupported,
                    text::format("compression method %lu (%s)", info.compression_method,
                                 compressionMethodName(info.compression_method).c_str()),
                    entry.name);
            }
            // minizip leaves the 32-bit marker where a ZIP64 field holds a size or the offset.
            // The offset is the field's last value, there only when the header marks it.
            zip64::EntrySizes sizes{info.uncompressed_size, info.compressed_size, zip64::kMarker};
            zip64::readExtendedSizes(header.extra, sizes);
            entry.declaredSize = sizes.uncompressed;
            entry.compressedSize = sizes.compressed;
            entry.crc = static_cast<std::uint32_t>(info.crc);
            entry.deflated = info.compression_method == kDeflated;
            StoredRange range{0, 0, entries.size()};
            if (auto found =
                    locateStoredBytes(archive_, entry, info.size_filename, sizes.localHeaderOffset, range);
                !found.ok()) {
                return found;
            }
            stored.push_back(range);
            if (entry.declaredSize > limits_.maxTotalBytes - declaredTotal) {
                return ZipResult::failure(
                    ZipStatus::TooLarge,
                    text::format("declared sizes exceed %llu bytes",
                                 static_cast<unsigned long long>(limits_.maxTotalBytes)),
                    entry.name);
            }
            declaredTotal += entry.declaredSize;
        }
        entries.push_back(std::move(entry));
    }
    if (auto shared = refuseEntriesOnOneFile(entries, storedNames); !shared.ok()) {
        return shared;
    }
    if (const auto overlapping = firstOverlappingEntry(stored)) {
        return ZipResult::failure(ZipStatus::Corrupt,
                                  "its bytes overlap another entry's (refused as a possible zip bomb)",
                                  entries[*overlapping].name);
    }
    return {};
}

ZipResult ZipExtractor::refuseEntriesOnOneFile(const std::vector<Entry>& entries,
                                               std::string_view storedNames) {
    const auto stored = [storedNames](const Entry& entry) {
        return storedNames.substr(entry.storedAt, entry.storedSize);
    };
    // The table's nodes come from one buffer, released at once: no allocation per entry.
    std::pmr::monotonic_buffer_resource nodes;
    std::pmr::unordered_map<std::string_view, std::size_t> firstOnPath(&nodes);
    firstOnPath.reserve(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        const auto [first, added] = firstOnPath.try_emplace(entry.relative, index);
        const Entry& earlier = entries[first->second];
        if (!added && stored(earlier) != stored(entry) && !(earlier.folder && entry.folder)) {
            return ZipResult::failure(ZipStatus::UnsafeEntry,
                                      text::format("entry %zu lands on the file of entry %zu, \"%s\"",
                                                   index + 1, first->second + 1, earlier.name.c_str()),
                                      entry.name);
        }
    }
    return {};
}

ZipResult ZipExtractor::extractEntries(const std::vector<Entry>& entries, ZipDestination& destination,
                                       bool overwrite) {
    // Only as large as the largest entry says it needs: a small archive does not clear half a
    // megabyte. A size that lies only means more reads.
    std::uint64_t largest = 0;
    for (const Entry& entry : entries) {
        largest = std::max(largest, entry.declaredSize);
    }
    const auto wanted =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(largest, kSmallestBuffer, kBufferSize));
    if (buffer_.size() < wanted) {
        buffer_.resize(wanted);
    }
    compressed_.resize(kCompressedBufferSize);
    void* const archive = archive_;
    std::uint64_t totalWritten = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        if (entry.folder) {
            if (auto made = destination.makeFolder(entry.relative, entry.name); !made.ok()) {
                return made;
            }
        } else {
            int fd = -1;
            if (auto created = destination.createFile(entry.relative, overwrite, entry.name, fd);
                !created.ok()) {
                return created;
            }
            if (fd >= 0) {
                ZipResult copied = destination.makeRoomFor(entry.declaredSize, entry.name);
                if (copied.ok()) {
                    copied = copyCurrentEntry(entry, fd, totalWritten);
                }
                if (::close(fd) != 0 && copied.ok()) {
                    copied = ZipResult::failure(ZipStatus::CannotWrite, std::strerror(errno), entry.name);
                }
                if (!copied.ok()) {
                    destination.discard(entry.relative);
                    return copied;
                }
            }
        }
        if (progress_) {
            progress_(index + 1, entries.size());
            if (archive_ != archive && index + 1 < entries.size()) {
                return ZipResult::failure(ZipStatus::NotOpen, "closed during the extraction");
            }
        }
    }
    return {};
}

ZipResult ZipExtractor::copyCurrentEntry(const Entry& entry, int fd, std::uint64_t& totalWritten) {
    ZipEntryReader reader(archiveFile_, compressed_);
    ZipResult result = reader.open(entry);
    while (result.ok()) {
        std::size_t read = 0;
        result = reader.read(buffer_.data(), buffer_.size(), read);
        if (!result.ok() || read == 0) {
            break;
        }
        totalWritten += read;
        if (totalWritten > limits_.maxTotalBytes) {
            result = ZipResult::failure(ZipStatus::TooLarge, "unpacked data exceeds the limit", entry.name);
        } else {
            result = writeAll(fd, buffer_.data(), read, entry.name);
        }
    }
    return result;
}

}  // namespace parlivo
