#include "platform/zip/ZipEntryReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <zlib.h>

#include "platform/core/Text.h"
#include "platform/zip/ZipFileReader.h"

namespace parlivo {

struct ZipEntryReader::Inflater {
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready) {
            inflateEnd(&stream);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream stream{};
    bool ready = false;
};

ZipEntryReader::ZipEntryReader(int archiveFile, std::vector<char>& input)
    : archiveFile_(archiveFile), input_(input) {}

ZipEntryReader::~ZipEntryReader() = default;

ZipResult ZipEntryReader::open(const ZipEntryFacts& entry) {
    entry_ = &entry;
    storedAt_ = entry.dataOffset;
    compressedLeft_ = entry.compressedSize;
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    if (entry.deflated) {
        inflater_ = std::make_unique<Inflater>();
        if (!inflater_->ready) {
            return ZipResult::failure(ZipStatus::CannotRead, "no memory to inflate", entry.name);
        }
    }
    return {};
}

ZipResult ZipEntryReader::readStored(char* into, std::size_t wanted, std::size_t& got) {
    got = 0;
    wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, compressedLeft_));
    if (wanted == 0) {
        return {};
    }
    const ssize_t read = readFileAt(archiveFile_, into, wanted, storedAt_);
    if (read <= 0) {
        return ZipResult::failure(ZipStatus::Corrupt,
                                  read == 0
                                      ? "the archive ends inside the entry's data"
                                      : std::string("unreadable compressed data: ") + std::strerror(errno),
                                  entry_->name);
    }
    got = static_cast<std::size_t>(read);
    storedAt_ += got;
    compressedLeft_ -= got;
    return {};
}

ZipResult ZipEntryReader::inflateInto(char* out, std::size_t room, std::size_t& got) {
    z_stream& stream = inflater_->stream;
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = static_cast<uInt>(room);
    while (stream.avail_out == room && !ended_) {
        if (stream.avail_in == 0 && compressedLeft_ > 0) {
            std::size_t read = 0;
            if (auto result = readStored(input_.data(), input_.size(), read); !result.ok()) {
                return result;
            }
            stream.next_in = reinterpret_cast<Bytef*>(input_.data());
            stream.avail_in = static_cast<uInt>(read);
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            ended_ = true;
        } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && compressedLeft_ == 0) {
            return ZipResult::failure(ZipStatus::Corrupt, "the compressed data ends before its stream does",
                                      entry_->name);
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            return ZipResult::failure(ZipStatus::Corrupt, text::format("bad compressed data (%d)", status),
                                      entry_->name);
        }
    }
    got = room - stream.avail_out;
    return {};
}

ZipResult ZipEntryReader::read(char* out, std::size_t capacity, std::size_t& produced) {
    produced = 0;
    // One byte past the declared size is enough to know that the size lies.
    const std::uint64_t declaredLeft = entry_->declaredSize - produced_;
    const std::size_t room = declaredLeft < capacity ? static_cast<std::size_t>(declaredLeft) + 1 : capacity;
    std::size_t got = 0;
    ZipResult result = inflater_ ? inflateInto(out, room, got) : readStored(out, room, got);
    if (!result.ok()) {
        return result;
    }
    produced_ += got;
    if (produced_ > entry_->declaredSize) {
        return ZipResult::failure(ZipStatus::Corrupt, "more data than its declared size", entry_->name);
    }
    if (got == 0) {
        return checkEnd();
    }
    crc_ =
        static_cast<std::uint32_t>(crc32(crc_, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(got)));
    produced = got;
    return {};
}

ZipResult ZipEntryReader::checkEnd() const {
    if (produced_ < entry_->declaredSize) {
        return ZipResult::failure(ZipStatus::Corrupt, "less data than its declared size", entry_->name);
    }
    if (crc_ != entry_->crc) {
        return ZipResult::failure(ZipStatus::Corrupt, "CRC mismatch", entry_->name);
    }
    return {};
}

}  // namespace parlivo
