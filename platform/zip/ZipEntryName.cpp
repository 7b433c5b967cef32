#include "platform/zip/ZipEntryName.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include <zlib.h>

#include "platform/core/Text.h"
#include "platform/zip/ZipExtraField.h"

namespace parlivo::zipentry {

namespace {

constexpr std::uint16_t kUnicodePathField = 0x7075;
constexpr unsigned char kUnicodePathVersion = 1;
constexpr std::size_t kUnicodePathHeadSize = 5;  // the version and the CRC-32 of the stored name

// The UTF-8 name of the Unicode Path field. A field whose CRC is of another name was left
// behind by a tool that renamed the entry without knowing the field: ignored, as are fields of
// other versions and names that are empty or not UTF-8.
std::optional<std::string_view> unicodePath(std::string_view stored, std::string_view extra) {
    const auto field = zipextra::findField(extra, kUnicodePathField);
    if (!field || field->size() < kUnicodePathHeadSize ||
        static_cast<unsigned char>(field->front()) != kUnicodePathVersion) {
        return std::nullopt;
    }
    // Names are at most 65,535 bytes (a 16-bit length): one call of crc32 takes them.
    const auto storedCrc =
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()));
    const std::string_view name = field->substr(kUnicodePathHeadSize);
    if (zipextra::littleEndian(*field, 1, 4) != storedCrc || name.empty() || !text::isValidUtf8(name)) {
        return std::nullopt;
    }
    return name;
}

}  // namespace

std::string decodedName(std::string_view stored, std::string_view extra, bool flaggedUtf8) {
    if (flaggedUtf8) {
        return std::string(stored);
    }
    if (const auto name = unicodePath(stored, extra)) {
        return std::string(*name);
    }
    if (text::isValidUtf8(stored)) {
        return std::string(stored);
    }
    return text::decodedText(stored, "gb18030").value_or(std::string(stored));
}

}  // namespace parlivo::zipentry
