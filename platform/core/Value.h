#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Data.h"

namespace parlivo {

// The one dynamic value of the system: JSON replies, dictionaries read from XML, record
// dictionaries and statement parameters. Ordered, because the platform's dictionaries that
// were filled by insertion kept that order where it mattered.
using Value = nlohmann::ordered_json;

}  // namespace parlivo

// The members of `Value` are compiled once, in ValueInstance.cpp: every source that names the class
// would otherwise emit its own copies of them, which cost a good share of each compile.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace parlivo {

// The platform's description text of a value: a text stays itself, a number becomes its
// shortest decimal text (12 -> "12", 1.5 -> "1.5"), a boolean "1" or "0", null "<null>",
// and lists and dictionaries their JSON text.
std::string valueDescription(const Value& value);

// The platform's lenient number reads of a value: numbers convert (doubles out of range
// saturate), booleans are 1 or 0, texts are read as text::integerValue / doubleValue /
// boolValue read them ("12" -> 12, "YES" -> true), anything else is 0.
std::int64_t valueIntegerValue(const Value& value);
double valueDoubleValue(const Value& value);
bool valueBoolValue(const Value& value);

// A null value that lives as long as the process, for reads that answer a reference.
const Value& nullValue();
// The value under `key` of a dictionary, read in place (a reply's lists are large); null when
// `value` is not a dictionary or has no such key.
const Value& valueMember(const Value& value, const std::string& key);

}  // namespace parlivo
