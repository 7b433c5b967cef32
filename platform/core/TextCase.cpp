/*
 * Case mapping converts to ICU's UTF-16 strings and back, under the root locale, so "I" lowers to
 * "i" even on a Turkish system.
 */
#include "platform/core/TextCase.h"

#include <cstdint>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "platform/core/IcuText.h"

namespace parlivo::text {

std::string lowercased(std::string_view utf8) {
    return toUtf8(icu::UnicodeString::fromUTF8(utf8).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view utf8) {
    return toUtf8(icu::UnicodeString::fromUTF8(utf8).toUpper(icu::Locale::getRoot()));
}

std::string firstCharacter(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    std::int32_t end = 0;
    // Moves end past one whole sequence: for "éa" it becomes 2, keeping both bytes of the letter.
    U8_FWD_1(bytes, end, static_cast<std::int32_t>(utf8.size()));
    return std::string(utf8.substr(0, static_cast<std::size_t>(end)));
}

}  // namespace parlivo::text
