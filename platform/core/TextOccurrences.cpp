/*
 * The exact searches compare UTF-8 bytes and copy the stretches between matches, while the others
 * convert to ICU's UTF-16 strings. caseInsensitiveRangeOf leaves the text unchanged, so its result
 * indexes the original units. containsIgnoringCaseAndDiacritics compares rewritten copies, whose
 * positions no longer fit the original, and so answers only yes or no.
 */
#include "platform/core/TextOccurrences.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace parlivo::text {

std::string replacingOccurrences(std::string_view text, std::string_view target,
                                 std::string_view replacement) {
    // An empty target would be found at start again and again without advancing it, and the loop
    // would not end.
    if (target.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t start = 0;
    for (auto found = text.find(target); found != std::string_view::npos; found = text.find(target, start)) {
        result.append(text.substr(start, found - start)).append(replacement);
        // Goes on behind the match in the source text, so a replacement is not searched itself:
        // "aaa" with "aa" replaced by "b" gives "ba".
        start = found + target.size();
    }
    result.append(text.substr(start));
    return result;
}

std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator) {
    if (separator.empty()) {
        return {std::string(text)};
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (auto found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::optional<Utf16Match> caseInsensitiveRangeOf(std::string_view text, std::string_view target,
                                                 std::size_t from) {
    const auto haystack =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const auto needle =
        icu::UnicodeString::fromUTF8(icu::StringPiece(target.data(), static_cast<int32_t>(target.size())));
    const auto length = needle.length();
    // Checking from here also keeps the cast to int32_t below in range.
    if (length == 0 || from > static_cast<std::size_t>(haystack.length())) {
        return std::nullopt;
    }
    // Each window has the needle's own number of units: "LL" in "Hello" matches at 2 and gives {2,
    // 2}.
    for (auto start = static_cast<int32_t>(from); start + length <= haystack.length(); ++start) {
        if (haystack.caseCompare(start, length, needle, U_FOLD_CASE_DEFAULT) == 0) {
            return Utf16Match{static_cast<std::size_t>(start), static_cast<std::size_t>(length)};
        }
    }
    return std::nullopt;
}

namespace {

// The text decomposed, without its combining marks, case folded.
icu::UnicodeString folded(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfd = icu::Normalizer2::getNFDInstance(status);
    auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (U_SUCCESS(status)) {
        // NFD splits "é" into "e" and U+0301, which lets the loop below drop the accent as a mark
        // of its own.
        text = nfd->normalize(text, status);
    }
    icu::UnicodeString bare;
    for (int32_t index = 0; index < text.length();) {
        const UChar32 character = text.char32At(index);
        if (u_charType(character) != U_NON_SPACING_MARK) {
            bare.append(character);
        }
        // Steps two units over a surrogate pair, so its second half is not read as a character.
        index += U16_LENGTH(character);
    }
    return bare.foldCase(U_FOLD_CASE_DEFAULT);
}

}  // namespace

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view target) {
    const auto needle = folded(target);
    // A target of combining marks alone folds to nothing and is not found.
    return needle.length() > 0 && folded(text).indexOf(needle) >= 0;
}

}  // namespace parlivo::text
