#include "platform/core/PhoneMaskingLogger.h"

#include <cstddef>

namespace parlivo {

namespace {

constexpr std::size_t kPhoneDigits = 11;
constexpr std::size_t kShownAtStart = 3;
constexpr std::size_t kShownAtEnd = 4;

bool isPhoneDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string maskPhoneNumbers(std::string_view text) {
    std::string masked(text);
    std::size_t index = 0;
    while (index < masked.size()) {
        if (!isPhoneDigit(masked[index])) {
            ++index;
            continue;
        }
        std::size_t end = index;
        while (end < masked.size() && isPhoneDigit(masked[end])) {
            ++end;
        }
        if (end - index == kPhoneDigits && masked[index] == '1') {
            masked.replace(index + kShownAtStart, kPhoneDigits - kShownAtStart - kShownAtEnd,
                           kPhoneDigits - kShownAtStart - kShownAtEnd, '*');
        }
        index = end;
    }
    return masked;
}

void PhoneMaskingLogger::sink_it_(const spdlog::details::log_msg& message) {
    if (message.level < spdlog::level::info) {
        spdlog::logger::sink_it_(message);
        return;
    }
    const std::string payload =
        maskPhoneNumbers(std::string_view(message.payload.data(), message.payload.size()));
    spdlog::details::log_msg masked(message);
    masked.payload = spdlog::string_view_t(payload.data(), payload.size());
    spdlog::logger::sink_it_(masked);
}

}  // namespace parlivo
