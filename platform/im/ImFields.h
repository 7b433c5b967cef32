#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Value.h"

// Typed reads of one field of a dictionary the messaging service and its devices keep (a
// message, its content): a field that is missing, of another kind, or a number beyond the
// range of the type read reads as the fallback, so a row that a damaged file or another
// version left never throws nor converts out of range.
namespace parlivo::imfields {

std::string text(const Value& fields, const char* key);
bool flag(const Value& fields, const char* key, bool fallback);

// A number read as `Number`: an integer type takes the integer part.
template <class Number>
Number number(const Value& fields, const char* key, Number fallback = {}) {
    const Value& found = valueMember(fields, key);
    const auto whole = [&](auto value) {
        if constexpr (std::is_integral_v<Number>) {
            return std::in_range<Number>(value) ? static_cast<Number>(value) : fallback;
        } else {
            return static_cast<Number>(value);
        }
    };
    if (found.is_number_unsigned()) {
        return whole(found.get<std::uint64_t>());
    }
    if (found.is_number_integer()) {
        return whole(found.get<std::int64_t>());
    }
    if (!found.is_number_float()) {
        return fallback;
    }
    const double value = found.get<double>();
    if constexpr (std::is_integral_v<Number>) {
        // The bound above, max + 1, is a power of two: exact as a double, where max may not be.
        const double integerPart = std::trunc(value);
        const bool within = integerPart >= static_cast<double>(std::numeric_limits<Number>::min()) &&
                            integerPart < static_cast<double>(std::numeric_limits<Number>::max()) + 1.0;
        return within ? static_cast<Number>(integerPart) : fallback;
    } else {
        return std::isfinite(value) && std::abs(value) <= std::numeric_limits<Number>::max()
                   ? static_cast<Number>(value)
                   : fallback;
    }
}

}  // namespace parlivo::imfields
