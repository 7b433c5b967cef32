#include "platform/zip/ZipExtraField.h"

namespace parlivo::zipextra {

std::uint64_t littleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t index = count; index-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

std::optional<std::string_view> findField(std::string_view extra, std::uint16_t id) {
    std::size_t at = 0;
    while (extra.size() - at >= 4) {
        const auto fieldId = littleEndian(extra, at, 2);
        const auto length = static_cast<std::size_t>(littleEndian(extra, at + 2, 2));
        at += 4;
        if (length > extra.size() - at) {
            return std::nullopt;
        }
        if (fieldId == id) {
            return extra.substr(at, length);
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace parlivo::zipextra
