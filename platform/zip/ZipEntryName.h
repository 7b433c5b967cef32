#pragma once

#include <string>
#include <string_view>

namespace parlivo::zipentry {

// An entry's name in UTF-8, from the bytes its header stores and its extra field. A name
// flagged as UTF-8 (general purpose bit 11) that is well-formed UTF-8 is taken as it is.
// Otherwise the name of an Info-ZIP Unicode Path field (0x7075) is taken when the field is of
// this stored name (its CRC-32 matches). The names left, without the flag or with one a tool
// set wrongly, are in the code page of the tool that wrote them, one for the whole archive. A
// name that is not well-formed UTF-8 but that GB18030 reads whole, as it reads every GBK name,
// shows that code page to be GB18030, which Chinese Windows and tools under a GBK locale write:
// all of them are then read as GB18030 (many GBK names, such as 图片, are well-formed UTF-8 byte
// for byte). Otherwise (Info-ZIP on Linux, also beside a stray name such as Latin-1
// "caf\xE9.txt") the well-formed UTF-8 names stay as they are. A flagged name that GB18030 does
// not read whole is UTF-8 cut short or damaged, and stays UTF-8. Decoded first, so that a
// backslash byte inside a double-byte character is never taken for a separator. Other code
// pages are not guessed: a CP437 or Shift_JIS name reads as GB18030 where it decodes. Each byte
// that starts no character, and each byte of a character that decodes to U+FFFD, is written as
// U+FFFD and its two hex digits ("Caf\x82.txt" reads "Caf\uFFFD82.txt"). In GB18030 a lone 0x80
// is the euro sign, as code page 936 writes it. Two different stored names can still read as
// one (by different rules, or code page 936's euro and GB18030's): the extractor refuses such
// an archive.

// True when the stored name shows the archive's code page to be GB18030: not well-formed UTF-8,
// without a usable Unicode Path field, and read whole by GB18030.
bool needsCodePage(std::string_view stored, std::string_view extra);

// `inGb18030`: some name of the archive needs its code page.
std::string decodedName(std::string_view stored, std::string_view extra, bool flaggedUtf8, bool inGb18030);

}  // namespace parlivo::zipentry
