#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace parlivo {

// The one dynamic value of the system: JSON replies, dictionaries read from XML, record
// dictionaries and statement parameters. Ordered, because the platform's dictionaries that
// were filled by insertion kept that order where it mattered.
using Value = nlohmann::ordered_json;

// Raw bytes (the platform's data object).
using Data = std::vector<std::uint8_t>;

// The platform's description text of a value: a text stays itself, a number becomes its
// shortest decimal text (12 -> "12", 1.5 -> "1.5"), a boolean "1" or "0", null "<null>",
// and lists and dictionaries their JSON text.
std::string valueDescription(const Value& value);

}  // namespace parlivo
