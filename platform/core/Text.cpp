#include "platform/core/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace parlivo::text {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// One character of a UTF-8 text: its code point and where its bytes end. An ill-formed
// sequence reads as one U+FFFD, so a bad byte never stops a count or a cut.
struct Character {
    UChar32 codePoint;
    std::size_t end;
};

Character characterAt(std::string_view utf8, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    auto index = static_cast<std::int32_t>(offset);
    UChar32 codePoint;
    U8_NEXT(bytes, index, static_cast<std::int32_t>(utf8.size()), codePoint);
    return {codePoint < 0 ? kReplacementCharacter : codePoint, static_cast<std::size_t>(index)};
}

// The texts handed to these helpers are far below 2 GiB; ICU indexes with 32-bit integers.
void requireIcuSize(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("text too long");
    }
}

// The platform's white space and line breaks: the separators (Zs, Zl, Zp), the controls
// U+0009..U+000D and U+0085.
bool isWhiteSpaceOrLineBreak(UChar32 c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
        return true;
    }
    const auto category = u_charType(c);
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
}

// The offset of the first byte after leading white space.
std::size_t skipWhiteSpace(std::string_view utf8) {
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const auto character = characterAt(utf8, offset);
        if (!isWhiteSpaceOrLineBreak(character.codePoint)) {
            break;
        }
        offset = character.end;
    }
    return offset;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading number of a text as the C library reads it: sign, digits, an optional fraction
// and an optional exponent. Empty when the text has no digits where the number should be.
std::string numberPrefix(std::string_view text) {
    std::size_t i = skipWhiteSpace(text);
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return {};
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            i = exponent;
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
        }
    }
    return std::string(text.substr(start, i - start));
}

// The C locale, for the conversions that must not follow the process's locale.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
    requireIcuSize(utf8);
    std::size_t units = 0;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const auto character = characterAt(utf8, offset);
        units += U16_LENGTH(character.codePoint);
        offset = character.end;
    }
    return units;
}

// A character that the range cuts in half (one unit of a surrogate pair) is left out: the
// result never holds more units than asked for.
std::string utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    requireIcuSize(utf8);
    const std::size_t end = length > std::numeric_limits<std::size_t>::max() - start
                                ? std::numeric_limits<std::size_t>::max()
                                : start + length;
    std::string result;
    std::size_t unit = 0;
    for (std::size_t offset = 0; offset < utf8.size() && unit < end;) {
        const auto character = characterAt(utf8, offset);
        const std::size_t units = U16_LENGTH(character.codePoint);
        if (unit >= start && unit + units <= end) {
            char buffer[U8_MAX_LENGTH];
            std::int32_t size = 0;
            U8_APPEND_UNSAFE(buffer, size, character.codePoint);
            result.append(buffer, static_cast<std::size_t>(size));
        }
        unit += units;
        offset = character.end;
    }
    return result;
}

std::string trimmed(std::string_view utf8) {
    requireIcuSize(utf8);
    const std::size_t begin = skipWhiteSpace(utf8);
    std::size_t end = begin;
    for (std::size_t offset = begin; offset < utf8.size();) {
        const auto character = characterAt(utf8, offset);
        if (!isWhiteSpaceOrLineBreak(character.codePoint)) {
            end = character.end;
        }
        offset = character.end;
    }
    return std::string(utf8.substr(begin, end - begin));
}

bool isBlank(std::string_view utf8) {
    requireIcuSize(utf8);
    return skipWhiteSpace(utf8) == utf8.size();
}

std::int64_t integerValue(std::string_view text) {
    requireIcuSize(text);
    std::size_t i = skipWhiteSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches the minimum.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (value < (kMin + digit) / 10) {
            overflow = true;
        } else {
            value = value * 10 - digit;
        }
    }
    if (overflow) {
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) {
        return value;
    }
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t intValue(std::string_view text) {
    const auto value = integerValue(text);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

double doubleValue(std::string_view text) {
    requireIcuSize(text);
    const auto number = numberPrefix(text);
    return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, cLocale());
}

float floatValue(std::string_view text) {
    requireIcuSize(text);
    const auto number = numberPrefix(text);
    return number.empty() ? 0.0f : strtof_l(number.c_str(), nullptr, cLocale());
}

bool boolValue(std::string_view text) {
    requireIcuSize(text);
    std::size_t i = skipWhiteSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::size_t gb18030ByteLength(std::string_view utf8) {
    requireIcuSize(utf8);
    if (utf8.empty()) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t utf16Size = 0;
    std::u16string utf16(utf8.size(), u'\0');
    u_strFromUTF8WithSub(utf16.data(), static_cast<std::int32_t>(utf16.size()), &utf16Size, utf8.data(),
                         static_cast<std::int32_t>(utf8.size()), kReplacementCharacter, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("UTF-8 to UTF-16 conversion failed: ") + u_errorName(status));
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("gb18030", &status), ucnv_close);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("no GB18030 converter: ") + u_errorName(status));
    }
    // Measuring only: with no room for output ICU answers the full length.
    const auto length = ucnv_fromUChars(converter.get(), nullptr, 0, utf16.data(), utf16Size, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        throw std::runtime_error(std::string("GB18030 conversion failed: ") + u_errorName(status));
    }
    return static_cast<std::size_t>(length);
}

namespace {

// One pass of ICU's converter from one named encoding to another: measured, then written.
// Both names are opened first: the converter answers an empty text for unknown ones.
std::optional<std::string> converted(std::string_view bytes, const char* from, const char* to) {
    requireIcuSize(bytes);
    for (const char* name : {from, to}) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &status), ucnv_close);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
    }
    if (bytes.empty()) {
        return std::string();
    }
    const auto size = static_cast<std::int32_t>(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = ucnv_convert(to, from, nullptr, 0, bytes.data(), size, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string result(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    ucnv_convert(to, from, result.data(), length, bytes.data(), size, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    requireIcuSize(bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t index = 0;
    while (index < length) {
        UChar32 codePoint;
        U8_NEXT(data, index, length, codePoint);
        if (codePoint < 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> decodedText(std::string_view bytes, const std::string& encoding) {
    return converted(bytes, encoding.c_str(), "utf-8");
}

std::optional<std::string> encodedText(std::string_view utf8, const std::string& encoding) {
    return converted(utf8, "utf-8", encoding.c_str());
}

std::string format(const char* pattern, ...) {
    // The thread's locale is switched to C for the call, so a locale set elsewhere in the
    // process cannot turn "1.5" into "1,5".
    const locale_t previous = uselocale(cLocale());
    std::va_list arguments;
    va_start(arguments, pattern);
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int size = std::vsnprintf(nullptr, 0, pattern, measuring);
    va_end(measuring);
    std::string result;
    if (size > 0) {
        result.resize(static_cast<std::size_t>(size));
        std::vsnprintf(result.data(), result.size() + 1, pattern, arguments);
    }
    va_end(arguments);
    uselocale(previous);
    return result;
}

}  // namespace parlivo::text
