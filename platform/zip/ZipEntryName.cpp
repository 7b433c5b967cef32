#include "platform/zip/ZipEntryName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <unicode/ucnv.h>
#include <unicode/utf8.h>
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

// Marks a byte that starts no character, before its two hex digits.
constexpr UChar32 kUndecodedByteMark = 0xFFFD;
// Code page 936 writes the euro sign as a byte that GB18030 leaves out.
constexpr char kCp936Euro = '\x80';
constexpr UChar32 kEuroSign = 0x20AC;

// Inline: it runs for every character of every name.
inline void appendCodePoint(std::string& text, UChar32 character) {
    char bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, static_cast<std::size_t>(length));
}

// A stored name in UTF-8, and whether every byte of it read as a character.
struct ReadName {
    std::string text;
    bool whole = true;
};

// The name read a character at a time by `readCharacter(next, end)`, which moves `next` past the
// bytes it reads and answers their character, or a negative value when they start none. Each
// byte of what starts no character, or decodes to the mark itself, is written as the mark and
// the byte's hex digits.
template <class ReadCharacter>
ReadName escapedName(std::string_view stored, ReadCharacter readCharacter) {
    ReadName name;
    const char* next = stored.data();
    const char* const end = next + stored.size();
    while (next < end) {
        const char* const start = next;
        const UChar32 character = readCharacter(next, end);
        if (character >= 0 && character != kUndecodedByteMark) {
            appendCodePoint(name.text, character);
            continue;
        }
        name.whole = false;
        // Past one byte at least, so that the loop ends.
        next = std::max(next, start + 1);
        for (const char* byte = start; byte < next; ++byte) {
            appendCodePoint(name.text, kUndecodedByteMark);
            name.text += text::format("%02X", static_cast<unsigned char>(*byte));
        }
    }
    return name;
}

// A GB18030 converter that stops at a byte it cannot read, kept by its thread and reset for each
// name: opening one costs more than reading a name.
UConverter* gb18030Converter() {
    thread_local const std::unique_ptr<UConverter, decltype(&ucnv_close)> kept = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("gb18030", &status),
                                                                     ucnv_close);
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("no GB18030 converter: ") + u_errorName(status));
        }
        return converter;
    }();
    ucnv_resetToUnicode(kept.get());
    return kept.get();
}

// The name read as GB18030.
ReadName gb18030Name(std::string_view stored) {
    UConverter* const converter = gb18030Converter();
    return escapedName(stored, [converter](const char*& next, const char* end) -> UChar32 {
        const char* const start = next;
        UErrorCode readStatus = U_ZERO_ERROR;
        const UChar32 character = ucnv_getNextUChar(converter, &next, end, &readStatus);
        if (U_SUCCESS(readStatus)) {
            return character;
        }
        ucnv_resetToUnicode(converter);
        if (*start == kCp936Euro && next <= start + 1) {
            next = start + 1;
            return kEuroSign;
        }
        return -1;
    });
}

// Well-formed UTF-8 as it is, the bytes of each ill-formed sequence escaped.
ReadName utf8Name(std::string_view stored) {
    return escapedName(stored, [](const char*& next, const char* end) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(next);
        std::int32_t length = 0;
        UChar32 character = 0;
        U8_NEXT(bytes, length, static_cast<std::int32_t>(end - next), character);
        next += length;
        return character;
    });
}

}  // namespace

bool needsCodePage(std::string_view stored, std::string_view extra) {
    return !text::isValidUtf8(stored) && !unicodePath(stored, extra) && gb18030Name(stored).whole;
}

std::string decodedName(std::string_view stored, std::string_view extra, bool flaggedUtf8, bool inGb18030) {
    const bool utf8 = text::isValidUtf8(stored);
    if (flaggedUtf8 && utf8) {
        return std::string(stored);
    }
    if (const auto name = unicodePath(stored, extra)) {
        return std::string(*name);
    }
    if (utf8 && !inGb18030) {
        return std::string(stored);
    }
    ReadName name = gb18030Name(stored);
    // The flag over bytes that GB18030 does not read whole: UTF-8 cut short or damaged.
    if (flaggedUtf8 && !name.whole) {
        return utf8Name(stored).text;
    }
    return std::move(name.text);
}

}  // namespace parlivo::zipentry
