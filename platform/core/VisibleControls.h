#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace parlivo::text {

// Whether a line break inside a text is written as an escape ("\n"), so that the text stays on
// one line, or kept as it is (a log message of several lines).
enum class LineBreaks { Escaped, Kept };

// The text with its control characters (C0 with NUL, DEL and C1) written as escapes, so that a
// terminal shows them instead of obeying them: "\n", "\r" and "\t", the others "\x1b" (C1 as
// "\u009b"). Everything else, backslashes and ill-formed bytes included, is kept as it is.
std::string withVisibleControls(std::string_view utf8, LineBreaks lineBreaks = LineBreaks::Escaped);

// What a log line may quote of bytes a peer or a file sent: their size and their first
// `maxBytes` at most (cut before a character the limit would split), control characters
// escaped and line breaks too: `12 bytes "{\x1b[2J"` or `100000 bytes "<first bytes>"…`.
std::string visibleExcerpt(std::string_view bytes, std::size_t maxBytes);

}  // namespace parlivo::text
