#pragma once

#include <cstdint>
#include <vector>

namespace parlivo {

// Raw bytes (the platform's data object).
using Data = std::vector<std::uint8_t>;

}  // namespace parlivo
