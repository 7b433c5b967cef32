/*
 * Writes zip files whose headers say what the test asks for, even where that contradicts the
 * contents. Each entry is deflated here and handed to minizip as ready-made data, together with
 * the CRC of the real bytes and the size to declare. Once the archive is closed, names with NUL
 * bytes are restored in the finished file. Failures to create the archive, deflate or write an
 * entry throw.
 */
#include "tests/platform/zip/RawZip.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <minizip/zip.h>
#include <zlib.h>

namespace parlivo::testing {

namespace {

// minizip takes names as C strings: a name holding NUL bytes is written with 0x01 in their
// place and patched in both of its headers afterwards.
std::string placeholderOf(std::string name) {
    for (char& c : name) {
        if (c == '\0') {
            c = '\x01';
        }
    }
    return name;
}

void patchNames(const std::string& path, const std::vector<RawEntry>& entries) {
    std::string bytes;
    {
        // The block closes the reading stream before the same file is truncated and rewritten
        // below.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const RawEntry& entry : entries) {
        const std::string placeholder = placeholderOf(entry.name);
        // A name without NUL equals its placeholder and skips the loop. The replacement is of the
        // same length, so every offset in the archive stays valid.
        for (auto at = bytes.find(placeholder); placeholder != entry.name && at != std::string::npos;
             at = bytes.find(placeholder, at + 1)) {
            bytes.replace(at, placeholder.size(), entry.name);
        }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// Low byte first: 0x7075 becomes 75 70. Bits above the lowest 16 are dropped.
void put16(std::string& bytes, std::uint64_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

void put32(std::string& bytes, std::uint64_t value) {
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16 & 0xffff);
}

std::string deflateRaw(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits leave out zlib's header and checksum, which a zip entry does not have.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound, asked after the init, gives room enough for one Z_FINISH call to end the
    // stream.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked only after deflateEnd, so that the stream's memory is freed on failure too.
    if (status != Z_STREAM_END) {
        throw std::runtime_error("deflate");
    }
    return out;
}

void writeRawZip(const std::string& path, const std::vector<RawEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const RawEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2026;
        info.tmz_date.tm_mday = 1;
        // A regular file with 0644 is 0x81A4, stored here as 0x81A40000.
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        const std::string compressed = deflateRaw(entry.bytes);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                static_cast<uInt>(entry.bytes.size()));
        // The 1 after the compression level selects raw mode: minizip neither compresses nor
        // counts, so the size and CRC must be given on closing the entry, which is where a false
        // size gets in.
        const bool written =
            zipOpenNewFileInZip4_64(zip, placeholderOf(entry.name).c_str(), &info, entry.extra.data(),
                                    static_cast<uInt>(entry.extra.size()), entry.extra.data(),
                                    static_cast<uInt>(entry.extra.size()), nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    (3u << 8) | 30u, entry.flags, 0) == ZIP_OK &&
            zipWriteInFileInZip(zip, compressed.data(), static_cast<unsigned>(compressed.size())) == ZIP_OK &&
            zipCloseFileInZipRaw64(zip, entry.declaredSize.value_or(entry.bytes.size()), crc) == ZIP_OK;
        if (!written) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write entry " + entry.name);
        }
    }
    zipClose(zip, nullptr);
    // Has to follow zipClose, which writes the central directory with the second copy of each
    // name.
    patchNames(path, entries);
}

}  // namespace parlivo::testing
