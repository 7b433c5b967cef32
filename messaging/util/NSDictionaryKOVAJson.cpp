/*
 * Reads one member of a JSON object as a wanted type without throwing for a missing or mismatched
 * member. Each reader first looks the member up through a shared helper that gives null when the
 * value is not an object or lacks the key, then converts by the kind it finds. Numeric readers
 * treat booleans as 1 and 0 and parse texts from the front, ignoring what follows the number. The
 * container readers return pointers into the caller's value, so these last only as long as that
 * value stays alive and unchanged.
 */
#include "messaging/util/NSDictionaryKOVAJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace parlivo::NSDictionaryKOVAJson {

namespace {

// Null covers both a `dict` that is no object and an absent key; the readers do not tell the two
// apart. Otherwise the pointer refers to the element inside `dict`.
const Value* member(const Value& dict, const std::string& key) {
    if (!dict.is_object()) {
        return nullptr;
    }
    const auto found = dict.find(key);
    return found == dict.end() ? nullptr : &*found;
}

bool isNumber(const Value* value) {
    return value != nullptr && (value->is_number() || value->is_boolean());
}

// The value must have passed isNumber: a text or a container has no conversion to double here.
double numberValue(const Value& value) {
    return value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text after leading white space.
std::string_view trimmedStart(const std::string& text) {
    // The view points into `text`, which must outlive it.
    std::string_view view(text);
    while (!view.empty() && isSpace(view.front())) {
        view.remove_prefix(1);
    }
    return view;
}

// The leading decimal integer of a text, saturated at the 64-bit limits.
std::int64_t leadingInteger(const std::string& text) {
    auto view = trimmedStart(text);
    bool negative = false;
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    // Negative numbers are built downwards from 0, because the lowest 64-bit value has no positive
    // counterpart. A text without digits after its sign stays 0.
    std::int64_t result = 0;
    for (const char c : view) {
        if (c < '0' || c > '9') {
            break;
        }
        const int digit = c - '0';
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. With
            // -922337203685477580 so far, a digit 8 still fits and gives the minimum exactly,
            // while a digit 9 saturates.
            if (result < (std::numeric_limits<std::int64_t>::min() + digit) / 10) {
                return std::numeric_limits<std::int64_t>::min();
            }
            result = result * 10 - digit;
        } else {
            // The mirror test: after 922337203685477580 a digit 7 gives the maximum exactly and a
            // digit 8 saturates.
            if (result > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
                return std::numeric_limits<std::int64_t>::max();
            }
            result = result * 10 + digit;
        }
    }
    return result;
}

std::int64_t integerPart(double number) {
    // NaN and out-of-range values are handled first, because casting them to an integer is
    // undefined. What remains is cut toward zero: -2.7 gives -2.
    if (std::isnan(number)) {
        return 0;
    }
    // As a double this literal rounds up to 2 to the power 63, one above the largest 64-bit
    // integer, so the comparison below must include equality.
    constexpr double kLimit = 9223372036854775807.0;
    if (number >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number <= -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(number);
}

}  // namespace

std::optional<std::string> jsonString(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? "1" : "0";
    }
    if (value->is_number_integer()) {
        // Printed from the stored integer and not through double, which would lose digits above 2
        // to the power 53.
        return value->dump();
    }
    if (value->is_number_float()) {
        // to_chars writes the shortest text that reads back as the same double, at most 24
        // characters, so the buffer suffices: 0.5 gives "0.5" and 1.0 gives "1".
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value->get<double>()).ptr;
        return std::string(buffer, end);
    }
    // Null, objects and arrays have no text form here.
    return std::nullopt;
}

const Value* jsonDict(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

const Value* jsonArray(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

const Value* jsonStringArray(const Value& dict, const std::string& key) {
    const auto* array = jsonArray(dict, key);
    if (array != nullptr &&
        !std::all_of(array->begin(), array->end(), [](const Value& each) { return each.is_string(); })) {
        return nullptr;
    }
    return array;
}

bool jsonBool(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    if (isNumber(value)) {
        return numberValue(*value) != 0;
    }
    if (value == nullptr || !value->is_string()) {
        return false;
    }
    const auto& text = value->get_ref<const std::string&>();
    auto view = trimmedStart(text);
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        view.remove_prefix(1);
    }
    // Skips zeros so that the first other character decides: "-007" is true through its 7, "00"
    // runs empty and is false, and "0.5" is false because it stops at the point.
    while (!view.empty() && view.front() == '0') {
        view.remove_prefix(1);
    }
    if (view.empty()) {
        return false;
    }
    const char first = view.front();
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

std::int64_t jsonInteger(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    if (isNumber(value)) {
        // Unsigned numbers also count as integers, so they are excluded here and clamped below; a
        // value above the signed maximum would otherwise change when converted.
        if (value->is_number_integer() && !value->is_number_unsigned()) {
            return value->get<std::int64_t>();
        }
        if (value->is_number_unsigned()) {
            return static_cast<std::int64_t>(std::min<std::uint64_t>(
                value->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
        }
        return integerPart(numberValue(*value));
    }
    // A text is parsed as an integer and not through double, so long ids keep all their digits;
    // "12.9" gives 12.
    return value != nullptr && value->is_string() ? leadingInteger(value->get<std::string>()) : 0;
}

std::int64_t jsonLongLong(const Value& dict, const std::string& key) {
    return jsonInteger(dict, key);
}

std::uint64_t jsonUnsignedLongLong(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    // Read directly, because jsonInteger would cap values above the signed maximum. Other kinds
    // take the signed route, so a text is limited to that range.
    if (value != nullptr && value->is_number_unsigned()) {
        return value->get<std::uint64_t>();
    }
    return static_cast<std::uint64_t>(jsonInteger(dict, key));
}

double jsonDouble(const Value& dict, const std::string& key) {
    const auto* value = member(dict, key);
    if (isNumber(value)) {
        return numberValue(*value);
    }
    if (value == nullptr || !value->is_string()) {
        return 0;
    }
    const auto& text = value->get_ref<const std::string&>();
    auto view = trimmedStart(text);
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading "+". A second
    // sign, as in "+-5", then fails the digit test below.
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    // Only a decimal number: no "inf", "nan" or hexadecimal.
    if (view.empty() || !((view.front() >= '0' && view.front() <= '9') || view.front() == '.')) {
        return 0;
    }
    double number = 0;
    // Parsing stops at the first character that does not belong to the number, so "12.5kg" gives
    // 12.5.
    const auto result =
        std::from_chars(view.data(), view.data() + view.size(), number, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        number = std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        // A lone "." passes the test above yet holds no number.
        return 0;
    }
    return negative ? -number : number;
}

}  // namespace parlivo::NSDictionaryKOVAJson
