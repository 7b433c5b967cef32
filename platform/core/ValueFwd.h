#pragma once

// `Value` named without its definition, for headers that only pass it by reference or declare
// functions that return it: the JSON library's whole header is the costliest one to compile,
// so only the sources that read or build values include platform/core/Value.h.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Data.h"

namespace parlivo {

using Value = nlohmann::ordered_json;

}  // namespace parlivo
