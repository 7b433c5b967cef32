#include "platform/core/Value.h"

#include <charconv>
#include <cmath>

namespace parlivo {

namespace {

std::string shortestDecimal(double number) {
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string valueDescription(const Value& value) {
    switch (value.type()) {
        case Value::value_t::string:
            return value.get_ref<const std::string&>();
        case Value::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Value::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Value::value_t::number_float:
            return shortestDecimal(value.get<double>());
        case Value::value_t::boolean:
            return value.get<bool>() ? "1" : "0";
        case Value::value_t::null:
        case Value::value_t::discarded:
            return "<null>";
        default:
            return value.dump();
    }
}

}  // namespace parlivo
