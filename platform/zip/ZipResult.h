#pragma once

#include <string>

namespace parlivo {

// What a zip operation came to. Failures are values, never exceptions, so that they can be
// handed through callbacks and across queues.
enum class ZipStatus {
    Ok,
    CannotOpen,      // missing, unreadable, or not a zip archive
    NotOpen,         // no archive is open (never opened, or closed, also during extraction)
    NoEntries,       // the archive holds no entries at all
    UnsafeEntry,     // an entry would land outside the folder or on another's file, or is a symbolic link
    TooManyEntries,  // more entries than the extractor's cap
    TooLarge,        // more uncompressed bytes, declared or actually written, than the cap
    TooDeep,         // an entry lies in more nested folders than the cap
    Unsupported,     // a split archive, an encrypted entry, or a compression method the reader lacks
    Corrupt,         // damaged archive: unreadable headers, bad compressed data, wrong CRC
    CannotWrite,     // the folder, or a file or folder in it, cannot be written, or has no room
    CannotRead,      // a file to be added to an archive cannot be read
};

struct ZipResult {
    ZipStatus status = ZipStatus::Ok;
    // The entry concerned, by its name read as UTF-8, when one entry is at fault.
    std::string entry;
    // Why, for the log.
    std::string detail;

    bool ok() const { return status == ZipStatus::Ok; }
    // One line: the status, the entry and the detail.
    std::string description() const;

    static ZipResult failure(ZipStatus status, std::string detail, std::string entry = "");
};

const char* zipStatusName(ZipStatus status);

}  // namespace parlivo
