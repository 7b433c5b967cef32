#pragma once

#include <string>
#include <string_view>

namespace parlivo::zipentry {

// An entry's name in UTF-8, from the bytes its header stores and its extra field. A name
// flagged as UTF-8 (general purpose bit 11) is taken as it is. Otherwise the name of an
// Info-ZIP Unicode Path field (0x7075) is taken when the field is of this stored name (its
// CRC-32 matches); then a stored name that is well-formed UTF-8 stays as it is, and any other
// is read as GB18030, which Chinese Windows and tools under a GBK locale write without a flag.
// Decoded first, so that a backslash byte inside a double-byte character is never taken for
// a separator.
std::string decodedName(std::string_view stored, std::string_view extra, bool flaggedUtf8);

}  // namespace parlivo::zipentry
