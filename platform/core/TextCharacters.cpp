/*
 * Finds the last grapheme cluster by asking ICU's break iterator for the boundary before the end,
 * falling back to one code point when ICU fails.
 */
#include "platform/core/TextCharacters.h"

#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace parlivo::text {

std::size_t lastCharacterStart(std::string_view utf8) {
    if (utf8.empty()) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A UTF-8 text's native indices are its byte offsets.
    UText text = UTEXT_INITIALIZER;
    // ICU calls do nothing once status holds a failure, so the check below also covers a failed
    // creation of the iterator.
    utext_openUTF8(&text, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
    std::int32_t start = icu::BreakIterator::DONE;
    if (U_SUCCESS(status)) {
        characters->setText(&text, status);
        // last() stands at the end of the text, so previous() gives the final cluster's start:
        // "ae" plus U+0301 has boundaries 0, 1 and 4, giving 1.
        characters->last();
        start = characters->previous();
    }
    utext_close(&text);
    if (U_FAILURE(status) || start == icu::BreakIterator::DONE) {
        // Without the break rules: the last code point.
        auto index = static_cast<std::int32_t>(utf8.size());
        U8_BACK_1(reinterpret_cast<const std::uint8_t*>(utf8.data()), 0, index);
        return static_cast<std::size_t>(index);
    }
    return static_cast<std::size_t>(start);
}

}  // namespace parlivo::text
