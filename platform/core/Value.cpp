/*
 * Reads a dynamic JSON value as text, integer, double or boolean, choosing the conversion by the
 * type it holds, so that a mismatch gives a default where the library's typed getters would throw.
 * Strings go to the parsers in the text namespace. valueMember answers the shared null for
 * anything it cannot find, so lookups can be chained without checks in between.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

std::string shortestDecimal(double number) {
    // Whole numbers take the integer path because to_chars picks the shorter form: 100000.0 would
    // become "1e+05". The bound also keeps the cast in range.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::int64_t saturatedInteger(double number) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(number)) {
        return 0;
    }
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (number >= 9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strict, unlike the upper check, because -2^63 itself fits in an int64_t.
    if (number < -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // Truncates toward zero: -2.7 gives -2.
    return static_cast<std::int64_t>(number);
}

}  // namespace

std::string valueDescription(const Value& value) {
    switch (value.type()) {
        case Value::value_t::string:
            // Taken directly, since dump() would add quotes and escapes.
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

std::int64_t valueIntegerValue(const Value& value) {
    switch (value.type()) {
        case Value::value_t::number_integer:
            return value.get<std::int64_t>();
        case Value::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            // Without the clamp, 2^63 would turn into a negative number.
            return number > kMax ? std::numeric_limits<std::int64_t>::max()
                                 : static_cast<std::int64_t>(number);
        }
        case Value::value_t::number_float:
            return saturatedInteger(value.get<double>());
        case Value::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case Value::value_t::string:
            return text::integerValue(value.get_ref<const std::string&>());
        default:
            return 0;
    }
}

double valueDoubleValue(const Value& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    if (value.is_string()) {
        return text::doubleValue(value.get_ref<const std::string&>());
    }
    return 0.0;
}

bool valueBoolValue(const Value& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        // Compared as a double, so 0.5 is true although valueIntegerValue reads it as 0.
        return value.get<double>() != 0.0;
    }
    if (value.is_string()) {
        return text::boolValue(value.get_ref<const std::string&>());
    }
    return false;
}

const Value& nullValue() {
    static const Value none;
    return none;
}

const Value& valueMember(const Value& value, const std::string& key) {
    if (!value.is_object()) {
        return nullValue();
    }
    const auto found = value.find(key);
    // The reference points into `value`, so it must not outlive it or be held across an insertion,
    // which can move the members of an ordered_map. A stored null and a missing key look alike
    // here.
    return found == value.end() ? nullValue() : *found;
}

}  // namespace parlivo
