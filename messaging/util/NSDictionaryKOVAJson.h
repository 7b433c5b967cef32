#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Value.h"

// Typed reads of one member of a parsed JSON object. A missing member, or one of another type,
// reads as none, false or 0; numbers and numeric texts stand in for each other where the
// platform's number and text conversions allowed it (booleans count as the numbers 1 and 0).
namespace parlivo::NSDictionaryKOVAJson {

// A text as it is, a number as its decimal text.
std::optional<std::string> jsonString(const Value& dict, const std::string& key);
// The member itself, read in place (a peer's member may nest deep, and a copy recurses once
// per level), or none.
const Value* jsonDict(const Value& dict, const std::string& key);
const Value* jsonArray(const Value& dict, const std::string& key);
// The array when every element is a text (an empty array too).
const Value* jsonStringArray(const Value& dict, const std::string& key);
// A number: not zero. A text: after leading white space, a sign and leading zeros, its first
// character is Y, y, T, t or a digit 1 to 9.
bool jsonBool(const Value& dict, const std::string& key);
// A number's integer part; a text's leading white space, sign and decimal digits.
std::int64_t jsonInteger(const Value& dict, const std::string& key);
std::int64_t jsonLongLong(const Value& dict, const std::string& key);
std::uint64_t jsonUnsignedLongLong(const Value& dict, const std::string& key);
// A number's value; a text's leading decimal floating-point number.
double jsonDouble(const Value& dict, const std::string& key);

}  // namespace parlivo::NSDictionaryKOVAJson
