#include "platform/core/PhoneMaskingLogger.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/core/VisibleControls.h"

namespace parlivo {

namespace {

constexpr std::string_view kCountryCode = "86";
constexpr std::size_t kHiddenDigits = 4;

bool isDigitAt(std::string_view text, std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The position after `count` digits at `at`, or none.
std::optional<std::size_t> afterDigits(std::string_view text, std::size_t at, std::size_t count) {
    for (std::size_t end = at + count; at < end; ++at) {
        if (!isDigitAt(text, at)) {
            return std::nullopt;
        }
    }
    return at;
}

// A space or a dash after the country code is passed over.
std::size_t afterSeparator(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == ' ' || text[at] == '-') ? at + 1 : at;
}

// The space, dash or dot between two groups of a number at `at`, or '\0' for none.
char groupSeparatorAt(std::string_view text, std::size_t at) {
    const char c = at < text.size() ? text[at] : '\0';
    return c == ' ' || c == '-' || c == '.' ? c : '\0';
}

struct MobileNumber {
    std::size_t hidden;  // where its four hidden digits begin
    std::size_t end;
};

// The mobile number at `at`: 1 and two digits (perhaps in brackets), four, four, the groups
// written together or apart by a space, a dash or a dot, and no digit straight after. A dot
// stands between both pairs of groups or neither: one alone is a decimal point.
std::optional<MobileNumber> mobileNumberAt(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '1') {
        return std::nullopt;
    }
    auto end = afterDigits(text, at, 3);
    if (!end) {
        return std::nullopt;
    }
    if (at > 0 && text[at - 1] == '(' && *end < text.size() && text[*end] == ')') {
        ++*end;
    }
    const char first = groupSeparatorAt(text, *end);
    const std::size_t hidden = *end + (first != '\0');
    end = afterDigits(text, hidden, kHiddenDigits);
    if (!end) {
        return std::nullopt;
    }
    const char second = groupSeparatorAt(text, *end);
    if ((first == '.') != (second == '.')) {
        return std::nullopt;
    }
    end = afterDigits(text, *end + (second != '\0'), 4);
    if (!end || isDigitAt(text, *end)) {
        return std::nullopt;
    }
    return MobileNumber{hidden, *end};
}

// Whether this thread logs under FormatLineBreaksKept.
thread_local bool formatLineBreaksKept = false;

}  // namespace

std::string maskPhoneNumbers(std::string_view text) {
    std::string masked(text);
    for (std::size_t index = 0; index < text.size();) {
        if (!isDigitAt(text, index)) {
            ++index;
            continue;
        }
        // A number begins here (no digit before it), perhaps with the country code.
        auto number = mobileNumberAt(text, index);
        if (!number && text.substr(index).starts_with(kCountryCode)) {
            number = mobileNumberAt(text, afterSeparator(text, index + kCountryCode.size()));
        }
        if (number) {
            masked.replace(number->hidden, kHiddenDigits, kHiddenDigits, '*');
            index = number->end;
            continue;
        }
        while (isDigitAt(text, index)) {
            ++index;
        }
    }
    return masked;
}

void PhoneMaskingLogger::sink_it_(const spdlog::details::log_msg& message) {
    const std::string_view text(message.payload.data(), message.payload.size());
    const std::string payload = text::withVisibleControls(
        message.level < spdlog::level::info ? std::string(text) : maskPhoneNumbers(text),
        text::IllFormedBytes::Escaped,
        formatLineBreaksKept ? text::LineBreaks::Kept : text::LineBreaks::Escaped);
    spdlog::details::log_msg shown(message);
    shown.payload = spdlog::string_view_t(payload.data(), payload.size());
    spdlog::logger::sink_it_(shown);
}

FormatLineBreaksKept::FormatLineBreaksKept() : previous_(std::exchange(formatLineBreaksKept, true)) {}

FormatLineBreaksKept::~FormatLineBreaksKept() {
    formatLineBreaksKept = previous_;
}

std::string loggedArgument(std::string_view text) {
    return text::withVisibleControls(text, text::IllFormedBytes::Escaped);
}

}  // namespace parlivo
