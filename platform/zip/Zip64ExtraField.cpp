#include "platform/zip/Zip64ExtraField.h"

#include <cstddef>

namespace parlivo::zip64 {

namespace {

constexpr std::uint16_t kExtendedInformation = 0x0001;

std::uint64_t littleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t index = count; index-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

}  // namespace

void readExtendedSizes(std::string_view extra, EntrySizes& sizes) {
    std::size_t at = 0;
    while (extra.size() - at >= 4) {
        const auto id = littleEndian(extra, at, 2);
        const auto length = static_cast<std::size_t>(littleEndian(extra, at + 2, 2));
        at += 4;
        if (length > extra.size() - at) {
            return;
        }
        if (id == kExtendedInformation) {
            std::string_view field = extra.substr(at, length);
            for (std::uint64_t* value : {&sizes.uncompressed, &sizes.compressed, &sizes.localHeaderOffset}) {
                if (*value != kMarker) {
                    continue;
                }
                if (field.size() < 8) {
                    return;
                }
                *value = littleEndian(field, 0, 8);
                field.remove_prefix(8);
            }
            return;
        }
        at += length;
    }
}

}  // namespace parlivo::zip64
