/*
 * Turns date texts into seconds and back, and answers month, weekday and lunar-name questions
 * about them. The questions put as text first go through strToDate and then work on the date it
 * gives, or answer with a fixed value when it gives none. Calendars, formatter and name tables are
 * members made on first use and then kept, so code here asks the getter and not the member, which
 * may still be empty.
 */
#include "records/calendar/CJUseTime.h"

#include <optional>
#include <string_view>

#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

// Both calendars and the formatter get this zone. If one differed, a text read as midnight here
// could print as the day before.
constexpr const char* kZone = "GMT";
constexpr const char* kLocale = "en_US";
constexpr const char* kDayPattern = "yyyy-MM-dd";

const char* const kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// Runs parallel to kBranches: both are indexed by n % 12, so their orders must stay matched.
const char* const kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};

// The number an ASCII digit run of `fewest` to `most` digits writes; none for anything else.
std::optional<int> wholeNumber(std::string_view digits, std::size_t fewest, std::size_t most) {
    // The upper bound also keeps the sum within int: the four digits used here give at most 9999.
    // An empty piece fails the lower bound.
    if (digits.size() < fewest || digits.size() > most) {
        return std::nullopt;
    }
    int number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

}  // namespace

std::shared_ptr<CJUseTime> CJUseTime::sharedInstance() {
    return SingleInstance<CJUseTime>::get([] { return std::make_shared<CJUseTime>(Token{}); });
}

const Calendar& CJUseTime::gregorianCalendar() {
    if (!gregorianCalendar_) {
        gregorianCalendar_ = Calendar::gregorian(kZone, kLocale);
    }
    return *gregorianCalendar_;
}

const Calendar& CJUseTime::chineseCalendar() {
    if (!chineseCalendar_) {
        chineseCalendar_ = Calendar::chinese(kZone, kLocale);
    }
    return *chineseCalendar_;
}

DateFormatter& CJUseTime::formatter() {
    if (!formatter_) {
        formatter_ = std::make_unique<DateFormatter>();
        formatter_->setTimeZone(kZone);
        formatter_->setLocale(kLocale);
    }
    return *formatter_;
}

const std::vector<std::string>& CJUseTime::chineseYears() {
    if (chineseYears_.empty()) {
        for (int n = 0; n < 60; ++n) {
            // Stem and branch advance together, and the pair repeats after 60 steps. For n = 32
            // the indexes are 2 and 8, which gives 丙申猴年.
            chineseYears_.push_back(std::string(kStems[n % 10]) + kBranches[n % 12] + kAnimals[n % 12] +
                                    "年");
        }
    }
    return chineseYears_;
}

const std::vector<std::string>& CJUseTime::chineseMonths() {
    if (chineseMonths_.empty()) {
        chineseMonths_ = {"正月", "二月", "三月", "四月", "五月", "六月",
                          "七月", "八月", "九月", "十月", "冬月", "腊月"};
    }
    return chineseMonths_;
}

const std::vector<std::string>& CJUseTime::chineseDays() {
    if (chineseDays_.empty()) {
        chineseDays_ = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                        "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    }
    return chineseDays_;
}

const std::vector<std::string>& CJUseTime::chineseWeekDays() {
    if (chineseWeekDays_.empty()) {
        chineseWeekDays_ = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    }
    return chineseWeekDays_;
}

std::optional<double> CJUseTime::strToDate(const std::string& text) {
    // Read by hand: the formatter's "MM" and "dd" insist on two digits, yet the month grid
    // writes 2016-3-5.
    const auto first = text.find('-');
    const auto second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    const auto year = wholeNumber(std::string_view(text).substr(0, first), 4, 4);
    // In 2016-3-5 the dashes are at 4 and 6, so the month is one character from index 5. A third
    // dash would land in the day piece and fail as a non-digit.
    const auto month = wholeNumber(std::string_view(text).substr(first + 1, second - first - 1), 1, 2);
    const auto dayOfMonth = wholeNumber(std::string_view(text).substr(second + 1), 1, 2);
    if (!year || !month || !dayOfMonth) {
        return std::nullopt;
    }
    DateComponents day;
    day.year = *year;
    day.month = *month;
    day.day = *dayOfMonth;
    const auto date = gregorianCalendar().dateFromComponents(day);
    // The calendar carries 30 February over into March; such a text names no day.
    if (!date) {
        return std::nullopt;
    }
    const DateComponents back = gregorianCalendar().components(*date);
    if (back.year != day.year || back.month != day.month || back.day != day.day) {
        return std::nullopt;
    }
    return date;
}

std::string CJUseTime::dataToString(double date) {
    // Set on every call, since formatter() hands out a changeable reference and a caller may have
    // left another pattern.
    formatter().setDateFormat(kDayPattern);
    return formatter().stringFromDate(date);
}

int CJUseTime::timeNumberOfDaysInDate(double date) {
    return gregorianCalendar().rangeOfDaysInMonth(date).count;
}

int CJUseTime::timeNumberOfDaysInString(const std::string& text) {
    const auto date = strToDate(text);
    return date ? timeNumberOfDaysInDate(*date) : 0;
}

int CJUseTime::getDateInfo(double date) {
    // The calendar counts Sunday as 1; the shift makes the result an index into chineseWeekDays().
    return gregorianCalendar().components(date).weekday - 1;
}

int CJUseTime::timeMonthWeekDayOfFirstDay(const std::string& text) {
    const auto date = strToDate(text);
    // The fallback is -1 because 0 already means Sunday.
    return date ? getDateInfo(*date) : -1;
}

int CJUseTime::timeFewWeekInMonth(const std::string& text) {
    const auto date = strToDate(text);
    if (!date) {
        return 0;
    }
    const int days = timeNumberOfDaysInDate(*date);
    // Taken from the given day itself, so the row count holds only for a text that names the first
    // of the month.
    const int weekday = getDateInfo(*date);
    // The days that follow a partly filled first row, then that row.
    const int rest = weekday == 0 ? days : days + weekday - 7;
    // A 30-day month that begins on Wednesday has weekday 3 and rest 26: three full rows, one for
    // the 5 days left over and the first row make 5. With 28 days from a Sunday it is 4.
    return rest / 7 + (rest % 7 != 0 ? 1 : 0) + (weekday != 0 ? 1 : 0);
}

const std::string& CJUseTime::lunarDayName(int day) {
    const auto& days = chineseDays();
    // Any other day outside 1 to 30 makes at() throw; a negative one becomes a huge index in the
    // cast.
    return day == 0 ? days.back() : days.at(static_cast<size_t>(day - 1));
}

std::string CJUseTime::timeChineseCalendarWithDate(double date) {
    const DateComponents lunar = chineseCalendar().components(date);
    // Year and month count from 1 and the tables from 0. The year is a place in the 60-year cycle,
    // so 33 reads entry 32, 丙申猴年.
    return chineseYears().at(static_cast<size_t>(lunar.year - 1)) + " " +
           chineseMonths().at(static_cast<size_t>(lunar.month - 1)) + lunarDayName(lunar.day) + " " +
           chineseWeekDays().at(static_cast<size_t>(getDateInfo(date)));
}

std::string CJUseTime::timeChineseCalendarWithString(const std::string& text) {
    const auto date = strToDate(text);
    return date ? timeChineseCalendarWithDate(*date) : std::string();
}

std::string CJUseTime::getChineseWeekDaysWithDate(double date) {
    // Gives the day within the lunar month, not a weekday.
    return lunarDayName(chineseCalendar().components(date).day);
}

std::string CJUseTime::timeChineseDaysWithDate(const std::string& text) {
    const auto date = strToDate(text);
    return date ? getChineseWeekDaysWithDate(*date) : std::string();
}

}  // namespace parlivo
