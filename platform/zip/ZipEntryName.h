#pragma once

#include <string>
#include <string_view>

namespace parlivo::zipentry {

// An entry's name in UTF-8, from the bytes its header stores and its extra field. A name
// flagged as UTF-8 (general purpose bit 11) that is well-formed UTF-8 is taken as it is.
// Otherwise the name of an Info-ZIP Unicode Path field (0x7075) is taken when the field is of
// this stored name (its CRC-32 matches). The names left, without the flag or with one a tool
// set wrongly, are in the code page of the tool that wrote them, one for the whole archive:
// when any of them is not well-formed UTF-8, all of the archive's are read as GB18030, which
// Chinese Windows and tools under a GBK locale write (many GBK names, such as 图片, are
// well-formed UTF-8 byte for byte); otherwise (Info-ZIP on Linux) they stay as they are.
// Decoded first, so that a backslash byte inside a double-byte character is never taken for a
// separator. Other code pages are not guessed: a CP437 or Shift_JIS name reads as GB18030
// where it decodes, and each byte that starts no GB18030 character is written as U+FFFD and
// its two hex digits ("Caf\x82.txt" reads "Caf\uFFFD82.txt"). As GB18030 gives each character
// its own code point, and the character that decodes to U+FFFD is written so too, two
// different stored names read by this rule never read as one.

// True when the stored name is one that only its code page reads: not well-formed UTF-8, and
// without a usable Unicode Path field. The archive's names are then read as GB18030.
bool needsCodePage(std::string_view stored, std::string_view extra);

// `inGb18030`: some name of the archive needs its code page.
std::string decodedName(std::string_view stored, std::string_view extra, bool flaggedUtf8, bool inGb18030);

}  // namespace parlivo::zipentry
