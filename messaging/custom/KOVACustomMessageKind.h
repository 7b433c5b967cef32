#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// The kinds of the application's custom messages, as their JSON "type" names them.
enum KOVACustomMessageKind : int {
    kKOVACustomMessageJanKenPon = 1,
    kKOVACustomMessageSnapchat = 2,
    kKOVACustomMessageChartlet = 3,
    kKOVACustomMessageWhiteboard = 4,
};

// {"type": kind, "data": data}, compact UTF-8.
std::string encodeCustomMessage(KOVACustomMessageKind kind, const Value& data);

}  // namespace parlivo
