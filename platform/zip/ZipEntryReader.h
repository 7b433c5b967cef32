#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/zip/ZipResult.h"

namespace parlivo {

// What the central directory says of a file entry, its ZIP64 sizes already read.
struct ZipEntryFacts {
    std::string name;                // in UTF-8 (ZipEntryName.h)
    std::uint64_t declaredSize = 0;  // uncompressed
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    bool deflated = false;  // else stored
    // Where the stored bytes begin in the archive file, found from the entry's local header.
    std::uint64_t dataOffset = 0;
};

// The contents of an archive's entry, read in pieces. Its stored bytes are read straight from
// the archive file, as many as the central directory's size says (minizip would read by its own
// reading of the sizes, which misses ZIP64 ones and then runs past the end of the file); the
// bytes are inflated, counted and checked here, so that each fault is told apart: more
// data than declared (found one byte past the declared size, before any of it is handed
// out), less, damaged or cut-short compressed data, and a CRC that does not match.
class ZipEntryReader {
  public:
    // `archiveFile` is the archive's open descriptor; `input` holds compressed bytes.
    ZipEntryReader(int archiveFile, std::vector<char>& input);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    ZipResult open(const ZipEntryFacts& entry);
    // The next bytes of the contents into `out`, at most `capacity` (at least 1) of them, their
    // count in `produced`: 0 once the contents are whole and checked.
    ZipResult read(char* out, std::size_t capacity, std::size_t& produced);

  private:
    struct Inflater;

    ZipResult readStored(char* into, std::size_t wanted, std::size_t& got);
    ZipResult inflateInto(char* out, std::size_t room, std::size_t& got);
    ZipResult checkEnd() const;

    int archiveFile_;
    std::vector<char>& input_;
    const ZipEntryFacts* entry_ = nullptr;
    bool ended_ = false;
    std::uint64_t storedAt_ = 0;
    std::uint64_t compressedLeft_ = 0;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0;
    std::unique_ptr<Inflater> inflater_;
};

}  // namespace parlivo
