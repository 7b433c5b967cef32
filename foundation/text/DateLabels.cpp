/*
 * Builds date captions for a day text, choosing by view type between the day, its month and its
 * Monday-to-Sunday week. Only the week form parses the text as a date; the other two work on its
 * characters and accept a text that is no date.
 */
#include "foundation/text/DateLabels.h"

#include <string_view>
#include <vector>

#include "foundation/text/NSDateFormatterCategory.h"
#include "platform/core/Calendar.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

constexpr const char* kDayPattern = "yyyy-MM-dd";

// The date with its day of the month moved by `offset` (rolling into the neighbouring months).
std::string dayText(const DateFormatter& formatter, DateComponents components, int offset) {
    components.day += offset;
    const auto date = Calendar::gregorian().dateFromComponents(components);
    return date ? formatter.stringFromDate(*date) : std::string();
}

// Adjacent separators give empty parts, and a text without a separator comes back whole, so the
// result always has a first part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace

std::string weekRangeOfDate(const std::string& date) {
    const DateFormatter formatter = NSDateFormatterCategory::dateFormatterWithFormat(kDayPattern);
    const auto day = formatter.dateFromString(date);
    if (!day) {
        return {};
    }
    const int weekday = Calendar::current().components(*day).weekday;  // 1 = Sunday
    const DateComponents components = Calendar::gregorian().components(*day);
    // With Sunday as 1, 2 - weekday leads to Monday and 8 - weekday to the Sunday after it:
    // 2024-05-15 is a Wednesday (4), so the offsets -2 and 4 give 2024-05-13 and 2024-05-19.
    return text::format("%s－%s", dayText(formatter, components, 2 - weekday).c_str(),
                        dayText(formatter, components, 8 - weekday).c_str());
}

std::string dateTitleWithViewType(const std::string& date, int viewType) {
    switch (viewType) {
        case 2: {
            const auto parts = split(date, '-');
            std::string month = parts.size() > 1 ? parts[1] : std::string();
            if (month.starts_with('0')) {
                month.erase(0, 1);
            }
            // "05" was cut to "5" above and is padded back here, "5" is padded as well, and "12"
            // passes through unchanged.
            if (text::utf16Length(month) == 1) {
                month = "0" + month;
            }
            return text::format("日期：%s-%s", parts[0].c_str(), month.c_str());
        }
        case 1:
            return weekRangeOfDate(date);
        default:
            return text::format("日期：%s", date.c_str());
    }
}

}  // namespace parlivo
