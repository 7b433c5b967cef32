#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace parlivo::text {

// Whether bytes that are not UTF-8 are kept as they are (a screen's text, shown as it is held)
// or written as escapes, "\xff" (a log line: read as another encoding, a stray byte is a control
// character there, 0x85 a line break and 0x9b a terminal's CSI).
enum class IllFormedBytes { Kept, Escaped };

// Whether line breaks are escaped with the other control characters (one line of text) or kept
// (a text whose own breaks are meant, its pieces escaped before they were put into it).
enum class LineBreaks { Escaped, Kept };

// The text on one line with its control characters (C0 with NUL, DEL and C1, the line and
// paragraph separators U+2028 and U+2029, and the bidirectional controls U+202A to U+202E and
// U+2066 to U+2069) written as escapes, so that a terminal shows them instead of obeying them
// (a separator breaks the line in some, a bidirectional control reorders what follows it):
// "\n", "\r" and "\t", the others "\x1b" (those past ASCII as "\u009b", "\u2028"). Everything
// else, backslashes included, is kept as it is.
std::string withVisibleControls(std::string_view utf8, IllFormedBytes illFormed = IllFormedBytes::Kept,
                                LineBreaks lineBreaks = LineBreaks::Escaped);

// What a log line may quote of bytes a peer or a file sent: their size and their first
// `maxBytes` at most (cut before a character the limit would split), control characters
// escaped and line breaks too: `12 bytes "{\x1b[2J"` or `100000 bytes "<first bytes>"…`.
std::string visibleExcerpt(std::string_view bytes, std::size_t maxBytes);

}  // namespace parlivo::text
