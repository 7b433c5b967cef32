#include "platform/core/VisibleControls.h"

#include <cstdint>

#include <unicode/utf8.h>

#include "platform/core/Text.h"

namespace parlivo::text {

namespace {

// The controls past ASCII: C1, the line and paragraph separators (U+2028, U+2029) and the
// bidirectional controls (U+202A to U+202E, U+2066 to U+2069). ASCII is told apart first, so
// that the common text pays for one comparison.
bool writtenAsCodePoint(UChar32 c) {
    return c >= 0x80 && (c <= 0x9F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069));
}

}  // namespace

std::string withVisibleControls(std::string_view utf8, IllFormedBytes illFormed, LineBreaks lineBreaks) {
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int64_t>(utf8.size());
    for (std::int64_t offset = 0; offset < length;) {
        const std::int64_t start = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0 && illFormed == IllFormedBytes::Escaped) {
            for (std::int64_t at = start; at < offset; ++at) {
                out += format("\\x%02x", static_cast<unsigned>(bytes[at]));
            }
        } else if (c == '\n') {
            out += lineBreaks == LineBreaks::Kept ? "\n" : "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if ((c >= 0 && c < 0x20) || c == 0x7F) {
            out += format("\\x%02x", static_cast<unsigned>(c));
        } else if (writtenAsCodePoint(c)) {
            out += format("\\u%04x", static_cast<unsigned>(c));
        } else {
            out.append(
                utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
        }
    }
    return out;
}

std::string visibleExcerpt(std::string_view bytes, std::size_t maxBytes) {
    std::size_t cut = bytes.size();
    if (cut > maxBytes) {
        cut = maxBytes;
        // Back to the start of the character the limit falls in (its continuation bytes are
        // 10xxxxxx), unless the bytes there are not UTF-8 at all.
        std::size_t start = cut;
        while (start > 0 && cut - start < 3 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) {
            --start;
        }
        if ((static_cast<unsigned char>(bytes[start]) & 0xC0) != 0x80) {
            cut = start;
        }
    }
    return std::to_string(bytes.size()) + " bytes \"" + withVisibleControls(bytes.substr(0, cut)) + "\"" +
           (cut < bytes.size() ? "…" : "");
}

}  // namespace parlivo::text
