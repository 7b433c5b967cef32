/*
 * Formats a message's time for the session list by testing from the most recent range to the
 * oldest. Each test relies on the earlier ones having failed, so their order matters.
 */
#include <cstdio>
#include <string>

#include "platform/chatkit/ChatKitUtil.h"
#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"

namespace parlivo {

namespace {

constexpr double kChatKitTimeWeekSeconds = 7 * 86400;

// The numbers must match the pattern's conversions; snprintf cuts a result that exceeds 63 bytes.
template <class... Numbers>
std::string chatKitTimeFormat(const char* pattern, Numbers... numbers) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, numbers...);
    return text;
}

}  // namespace

std::string ChatKitUtil::showTime(double msglastTime) {
    if (msglastTime <= 0) {
        return {};
    }
    const auto calendar = Calendar::current();
    const double now = Clock::currentTime();
    const auto sent = calendar.components(msglastTime);
    // Day starts, not 86,400-second steps: a day that changes the clocks is 23 or 25 hours.
    const double today = calendar.startOfDay(now);
    // There is no upper bound, so a time ahead of the device's clock also shows as hours and
    // minutes.
    if (msglastTime >= today) {
        return chatKitTimeFormat("%02d:%02d", sent.hour, sent.minute);
    }
    // One second before today's start lies in yesterday, whatever that day's length.
    if (msglastTime >= calendar.startOfDay(today - 1)) {
        return "昨天";
    }
    static const char* const kChatKitWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                                   "星期四", "星期五", "星期六"};
    // This counts back 604,800 seconds from now, not from a day start: on Wednesday at 10:00, last
    // Wednesday 11:00 still shows "星期三", but 09:00 shows a date. Weekdays run from 1 for Sunday,
    // and the range check guards the array index.
    if (now - msglastTime < kChatKitTimeWeekSeconds && sent.weekday >= 1 && sent.weekday <= 7) {
        return kChatKitWeekdays[sent.weekday - 1];
    }
    if (sent.year == calendar.components(now).year) {
        return chatKitTimeFormat("%d月%d日", sent.month, sent.day);
    }
    return chatKitTimeFormat("%d年%d月%d日", sent.year, sent.month, sent.day);
}

}  // namespace parlivo
