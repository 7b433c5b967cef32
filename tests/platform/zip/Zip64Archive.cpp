/*
 * Assembles a ZIP64 archive byte by byte in a string. Local records go straight into the archive
 * while the central headers gather in a second string, appended once all records are in place; the
 * end records then point back at it by offset. Sizes, method and CRC are copied from the entry
 * unchecked, so a test can make them disagree with the stored bytes.
 */
#include "tests/platform/zip/Zip64Archive.h"

#include <sys/stat.h>
#include <zlib.h>

#include "tests/platform/zip/RawZip.h"

namespace parlivo::testing {

namespace {

// In a 32-bit field, this value sends the reader to the ZIP64 extra field for the real one.
constexpr std::uint32_t kMarker = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Version = 45;
// The high byte 3 stands for Unix, which makes the high half of the external attributes a Unix
// mode.
constexpr std::uint16_t kMadeOnUnix = 3 << 8 | 30;

void put64(std::string& bytes, std::uint64_t value) {
    put32(bytes, value & 0xffffffff);
    put32(bytes, value >> 32);
}

// The values carry no labels, so their order is fixed: uncompressed size, compressed size, header
// offset, leaving out those whose 32-bit field is not the marker. Two values give a length of 16,
// and 20 bytes with the id and length.
std::string zip64Field(const std::vector<std::uint64_t>& values) {
    std::string field;
    put16(field, 0x0001);
    put16(field, values.size() * 8);
    for (const std::uint64_t value : values) {
        put64(field, value);
    }
    return field;
}

// Version, flags, method, time and date, CRC: the same in both headers.
void putCommon(std::string& bytes, const Zip64Entry& entry) {
    put16(bytes, kZip64Version);
    put16(bytes, 0);
    put16(bytes, entry.method);
    put16(bytes, 0);       // 00:00
    put16(bytes, 0x5c21);  // 2026-01-01
    put32(bytes, entry.crc);
}

}  // namespace

Zip64Entry zip64File(const std::string& name, const std::string& bytes, bool deflate) {
    // The CRC and the size are those of the uncompressed bytes, also when the stored ones are
    // deflated.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    return {name,
            deflate ? deflateRaw(bytes) : bytes,
            static_cast<std::uint16_t>(deflate ? Z_DEFLATED : 0),
            bytes.size(),
            crc,
            std::nullopt};
}

Zip64Entry zip64Folder(const std::string& name) {
    return {name, "", 0, 0, 0, std::nullopt};
}

std::string zip64LocalRecord(const Zip64Entry& entry) {
    std::string record = "PK\x03\x04";
    putCommon(record, entry);
    put32(record, kMarker);
    put32(record, kMarker);
    put16(record, entry.name.size());
    const std::string localExtra = zip64Field({entry.size, entry.stored.size()});
    put16(record, localExtra.size());
    // The fixed part takes 30 bytes: "a.txt" with 6 stored bytes makes 30 + 5 + 20 + 6 = 61.
    return record + entry.name + localExtra + entry.stored;
}

std::string zip64Archive(const std::vector<Zip64Entry>& entries, bool compressedSizesToo) {
    std::string archive;
    std::string directory;
    for (const Zip64Entry& entry : entries) {
        // Read before the record is appended, so it is the position where the record will start.
        const std::uint64_t offset = entry.headerAt.value_or(archive.size());
        if (!entry.headerAt) {
            archive += zip64LocalRecord(entry);
        }
        // An offset equal to the marker must move to the field as well, or it would be taken for
        // the marker.
        const bool offsetInField = offset >= kMarker;
        std::vector<std::uint64_t> centralValues = {entry.size};
        if (compressedSizesToo) {
            centralValues.push_back(entry.stored.size());
        }
        if (offsetInField) {
            centralValues.push_back(offset);
        }

        directory += "PK\x01\x02";
        put16(directory, kMadeOnUnix);
        putCommon(directory, entry);
        put32(directory, compressedSizesToo ? kMarker : entry.stored.size());
        put32(directory, kMarker);
        put16(directory, entry.name.size());
        const std::string centralExtra = zip64Field(centralValues);
        put16(directory, centralExtra.size());
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        const bool folder = entry.name.ends_with('/');
        put32(directory, std::uint64_t{folder ? S_IFDIR | 0755u : S_IFREG | 0644u} << 16);
        put32(directory, offsetInField ? kMarker : offset);
        directory += entry.name + centralExtra;
    }
    const std::uint64_t directoryOffset = archive.size();
    archive += directory;
    const std::uint64_t endRecordOffset = archive.size();
    archive += "PK\x06\x06";
    // Counts the rest of this record, without the signature and this number itself: 2 + 2 + 4 + 4
    // + 4 × 8 = 44.
    put64(archive, 44);
    put16(archive, kMadeOnUnix);
    put16(archive, kZip64Version);
    put32(archive, 0);
    put32(archive, 0);
    put64(archive, entries.size());
    put64(archive, entries.size());
    put64(archive, directory.size());
    put64(archive, directoryOffset);
    archive += "PK\x06\x07";
    put32(archive, 0);
    put64(archive, endRecordOffset);
    put32(archive, 1);
    archive += "PK\x05\x06";
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, entries.size());
    put16(archive, entries.size());
    put32(archive, directory.size());
    // The marker in place of the directory's offset leads readers through the locator to the ZIP64
    // end record.
    put32(archive, kMarker);
    put16(archive, 0);
    return archive;
}

}  // namespace parlivo::testing
