#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parlivo::testing {

// An entry as its headers describe it; the bytes are written as given.
struct Zip64Entry {
    std::string name;          // a folder's ends in "/"
    std::string stored;        // the bytes as stored: deflated or not, as `method` says
    std::uint16_t method = 0;  // 0 stored, 8 deflated, or any other number
    std::uint64_t size = 0;    // the uncompressed size the headers declare
    std::uint32_t crc = 0;
    // Where the central header says the local header lies, when not where the entry's own
    // would: its own local header and bytes are then left out. Past 4 GiB it is given in the
    // ZIP64 field.
    std::optional<std::uint64_t> headerAt;
};

// A file's entry, stored or deflated, with its real size and CRC.
Zip64Entry zip64File(const std::string& name, const std::string& bytes, bool deflated);
Zip64Entry zip64Folder(const std::string& name);

// The archive as Info-ZIP's zip lays it out with -fz: each local header with both sizes in a
// ZIP64 extra field, each central header with its uncompressed size in one (the 32-bit field
// holding 0xFFFFFFFF), and the ZIP64 end record and its locator before the end record. With
// `compressedSizesToo` the central headers give their compressed sizes in the ZIP64 field as
// well, as other writers do.
std::string zip64Archive(const std::vector<Zip64Entry>& entries, bool compressedSizesToo = false);

// The local header of the entry followed by its stored bytes, as zip64Archive writes them.
std::string zip64LocalRecord(const Zip64Entry& entry);

}  // namespace parlivo::testing
