#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zip/ZipEntryReader.h"
#include "platform/zip/ZipResult.h"

namespace parlivo {
class ZipDestination;
}

namespace parlivo {

// Caps against archives built to exhaust the disk or the file table.
struct ZipLimits {
    std::uint64_t maxEntries = 100'000;
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;  // 4 GiB uncompressed
    // Packages nest a few folders deep; a chain of hundreds only makes folders that whatever
    // later walks the home must descend.
    std::uint64_t maxFolderDepth = 64;
};

// Unpacks a zip archive into a folder:
//
//     ZipExtractor extractor;
//     extractor.onProgress([](std::size_t done, std::size_t count) { ... });
//     if (extractor.open(zipPath).ok()) {
//         const ZipResult result = extractor.extractAll(folder, true);
//     }
//
// Names are read as UTF-8, from GB18030 in an archive where a name is GBK, as Chinese Windows
// writes them (ZipEntryName.h), and checked as read. Every entry is checked before anything is
// written: a name that could reach outside the folder, two entries of different stored names that
// would land on one file (the same path once "." and empty segments are dropped; folders may share
// one), a symbolic link, an unsupported compression method, more entries, declared bytes or
// folders above an entry than the limits allow, an unreadable local header, a local header past
// 4 GiB, or entries whose headers or data overlap fail the whole extraction and leave the folder
// untouched (not even made). Sizes are read from ZIP64 fields where an archive has them. Before
// each file is written its declared size is checked against the free space, and its writing stops
// as soon as it passes that size; the bytes actually written are counted against the limit as
// well. Not for use by two threads at once.
class ZipExtractor {
  public:
    // Called after each entry is in place, on the extracting thread, with the number of
    // entries done so far and the number in the archive. It may close the extractor; an
    // extraction closed before its last entry stops and reports NotOpen.
    using Progress = std::function<void(std::size_t entriesDone, std::size_t entryCount)>;

    explicit ZipExtractor(ZipLimits limits = {});
    ~ZipExtractor();
    ZipExtractor(const ZipExtractor&) = delete;
    ZipExtractor& operator=(const ZipExtractor&) = delete;

    void onProgress(Progress progress);

    // Opens the archive at `path`, closing any archive open before. An archive without
    // entries reports NoEntries, here or from extractAll.
    ZipResult open(const std::string& path);
    bool isOpen() const { return archive_ != nullptr; }

    // Extracts every entry into `folder`, made with its parents when missing. With
    // `overwrite` an existing file of an entry's name is replaced, without it the file is
    // kept and the entry skipped. On failure the file being written is removed; the entries
    // written before it stay.
    ZipResult extractAll(const std::string& folder, bool overwrite);

    void close();

    // The whole percentage of `entriesDone` out of `entryCount`: 100 only when all are done,
    // 0 for an empty archive.
    static int percentDone(std::size_t entriesDone, std::size_t entryCount);

  private:
    struct Entry : ZipEntryFacts {
        std::string relative;  // safe path below the folder
        bool folder = false;
        // Where the bytes of its name as the archive stores them lie among the catalogue's names.
        std::size_t storedAt = 0;
        std::size_t storedSize = 0;
    };

    ZipResult readCatalogue(std::vector<Entry>& entries);
    // Another entry of a different stored name on a path already taken would be written over the
    // first, or skipped where existing files are kept: refused. Folders of one path only merge,
    // and an entry stored twice under one name is written twice.
    // `storedNames` holds the stored names, one after another.
    static ZipResult refuseEntriesOnOneFile(const std::vector<Entry>& entries, std::string_view storedNames);
    ZipResult extractEntries(const std::vector<Entry>& entries, ZipDestination& destination, bool overwrite);
    ZipResult copyCurrentEntry(const Entry& entry, int fd, std::uint64_t& totalWritten);

    ZipLimits limits_;
    Progress progress_;
    void* archive_ = nullptr;  // minizip's unzFile
    int archiveFile_ = -1;     // the file it reads, for entries' stored bytes
    std::vector<char> buffer_;
    std::vector<char> compressed_;
};

}  // namespace parlivo
