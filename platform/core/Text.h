#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlivo::text {

// Texts are UTF-8; where the system counts characters it counts UTF-16 units, as the
// platform did (an emoji counts as two). Ill-formed UTF-8 reads as U+FFFD, one unit per
// ill-formed sequence.
std::size_t utf16Length(std::string_view utf8);
// The UTF-16 units [start, start + length) of the text, as UTF-8; clamped to the text. A
// character the range cuts in half (one unit of an emoji) is left out.
std::string utf16Substring(std::string_view utf8, std::size_t start, std::size_t length);

// YES when the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Removes Unicode white space and line breaks at both ends (not only ASCII).
std::string trimmed(std::string_view utf8);
bool isBlank(std::string_view utf8);  // empty after trimming

// The platform's lenient number reads: leading white space skipped, an optional sign, then
// as many digits as there are; anything else ends the number; no digits gives 0.
// Out-of-range integers saturate.
std::int64_t integerValue(std::string_view text);
std::int32_t intValue(std::string_view text);
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
// YES when, after white space, an optional sign and leading zeros, the text begins with
// 'Y', 'y', 'T', 't' or a digit 1-9.
bool boolValue(std::string_view text);

// Number of bytes of the text in the GB18030 encoding.
std::size_t gb18030ByteLength(std::string_view utf8);

// Text in other encodings, named as ICU names them ("utf-8", "gb18030", "gbk" ...). None when
// the encoding is unknown. Bytes that do not decode read as a substitute character.
std::optional<std::string> decodedText(std::string_view bytes, const std::string& encoding);
std::optional<std::string> encodedText(std::string_view utf8, const std::string& encoding);

// printf-style formatting in the C locale ("%.1f" never becomes "1,5").
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace parlivo::text
