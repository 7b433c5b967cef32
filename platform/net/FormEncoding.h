#pragma once

#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace parlivo::formencoding {

// Percent-escapes a text for a query or a form body: letters, digits, "-._~" and "/" stay;
// every other byte (UTF-8 included) becomes %XX, so a space is "%20" and "+", "&", "=" and
// "?" are escaped too (strict servers refuse a second "?" in the address). Applied exactly
// once to each name and value.
std::string percentEscaped(std::string_view text);

// "name=value" pairs joined by "&", in the parameters' order. A value is written as its
// description text (numbers in decimal, booleans 1/0, null empty); a nested dictionary gives
// "name[key]" pairs and a list "name[]" pairs. A parameters value that is not a dictionary
// gives the empty text.
std::string queryString(const Value& parameters);

// The address with the query appended ("?" or, when it already has a query, "&").
std::string urlWithQuery(const std::string& url, const Value& parameters);

}  // namespace parlivo::formencoding
