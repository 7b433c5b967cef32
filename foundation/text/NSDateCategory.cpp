/*
 * Works on dates held as seconds since 1970: shifts them, compares them, splits them into calendar
 * components and describes them in short texts. Shifts and elapsed counts use fixed unit lengths,
 * whereas the day, month and year tests go through the calendar's components. The describing
 * functions measure how far a date lies from the present or from the start of today, choose a
 * branch by that distance, and then fill a localized text or format the date with a pattern. No
 * state is kept between calls, so each answer holds only for the clock reading it was made from.
 */
#include "foundation/text/NSDateCategory.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/DeviceSettings.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"

namespace parlivo::NSDateCategory {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kWeek = 604800;
// The month and year lengths serve only timeIntervalDescription; the calendar tests compare
// components instead.
constexpr double kMonth = 2592000;  // 30 days
constexpr double kYear = 31536000;  // 365 days
// Above this a time stamp is in milliseconds (1.4e11 s is the year 6406).
constexpr double kMillisecondThreshold = 1.4e11;

double now() {
    return Clock::currentTime();
}

DateComponents componentsOf(double date) {
    return Calendar::current().components(date);
}

// The number is part of the lookup key: 5 asks for "NSDateCategory.text5". Some of these texts are
// finished sentences, others are date patterns that still have to go through formatted.
std::string localizedText(int number) {
    return localizedString("NSDateCategory.text" + std::to_string(number));
}

// The counting texts take a floating-point number ("%.0f分钟前"). Counts that are integers
// are passed as doubles, so one text serves the callers of both kinds.
std::string textWithCount(int number, double count) {
    return text::format(localizedText(number).c_str(), count);
}

// The time goes in as a C string, so the localized text needs a string placeholder here, not the
// numeric one textWithCount fills.
std::string textWithTime(int number, const std::string& time) {
    return text::format(localizedText(number).c_str(), time.c_str());
}

std::string formatted(double date, const std::string& pattern) {
    return DateFormatter(pattern).stringFromDate(date);
}

// The cast drops the fraction: 90 s in minutes gives 1, -90 s gives -1, and anything shorter than
// one unit gives 0 on either side.
std::int64_t wholeUnits(double seconds, double unit) {
    return static_cast<std::int64_t>(seconds / unit);
}

// The template "j" asks for the hour format the locale prefers. A 12-hour format carries the AM/PM
// field, whose pattern letter is 'a', so finding that letter decides it.
bool usesTwelveHourClock() {
    return DateFormatter::dateFormatFromTemplate("j", DeviceSettings::localeId()).find('a') !=
           std::string::npos;
}

}  // namespace

double timeIntervalSince1970InMilliSecond(double date) {
    return date * 1000.0;
}

// 1700000000000 lies above the threshold and becomes 1700000000, while 1700000000 passes through
// as it is. The threshold itself still counts as seconds.
double dateWithTimeIntervalInMilliSecondSince1970(double value) {
    return value > kMillisecondThreshold ? value / 1000.0 : value;
}

std::string formattedTimeFromTimeInterval(std::int64_t value) {
    return formattedTime(dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(value)));
}

double dateWithDaysFromNow(std::int64_t days) {
    return dateByAddingDays(now(), days);
}
double dateWithDaysBeforeNow(std::int64_t days) {
    return dateBySubtractingDays(now(), days);
}
double dateTomorrow() {
    return dateWithDaysFromNow(1);
}
double dateYesterday() {
    return dateWithDaysBeforeNow(1);
}
double dateWithHoursFromNow(std::int64_t hours) {
    return dateByAddingHours(now(), hours);
}
double dateWithHoursBeforeNow(std::int64_t hours) {
    return dateBySubtractingHours(now(), hours);
}
double dateWithMinutesFromNow(std::int64_t minutes) {
    return dateByAddingMinutes(now(), minutes);
}
double dateWithMinutesBeforeNow(std::int64_t minutes) {
    return dateBySubtractingMinutes(now(), minutes);
}

double dateByAddingDays(double date, std::int64_t days) {
    return date + static_cast<double>(days) * kDay;
}
// Subtracting is adding the negated count, so the unit's length is applied in one place for both
// directions.
double dateBySubtractingDays(double date, std::int64_t days) {
    return dateByAddingDays(date, -days);
}
double dateByAddingHours(double date, std::int64_t hours) {
    return date + static_cast<double>(hours) * kHour;
}
double dateBySubtractingHours(double date, std::int64_t hours) {
    return dateByAddingHours(date, -hours);
}
double dateByAddingMinutes(double date, std::int64_t minutes) {
    return date + static_cast<double>(minutes) * kMinute;
}
double dateBySubtractingMinutes(double date, std::int64_t minutes) {
    return dateByAddingMinutes(date, -minutes);
}
double dateAtStartOfDay(double date) {
    return Calendar::current().startOfDay(date);
}

// The arguments change places because difference counts from its first to its second: a date later
// than `other` gives positive parts.
DateComponents componentsWithOffsetFromDate(double date, double other) {
    return Calendar::current().difference(other, date);
}

std::int64_t minutesAfterDate(double date, double other) {
    return wholeUnits(date - other, kMinute);
}
std::int64_t minutesBeforeDate(double date, double other) {
    return wholeUnits(other - date, kMinute);
}
std::int64_t hoursAfterDate(double date, double other) {
    return wholeUnits(date - other, kHour);
}
std::int64_t hoursBeforeDate(double date, double other) {
    return wholeUnits(other - date, kHour);
}
std::int64_t daysAfterDate(double date, double other) {
    return wholeUnits(date - other, kDay);
}
std::int64_t daysBeforeDate(double date, double other) {
    return wholeUnits(other - date, kDay);
}

// Asking for days alone keeps the whole span in that one field; with larger units requested too,
// part of it would move into months and years.
int distanceInDaysToDate(double date, double other) {
    return Calendar::gregorian().difference(date, other, Calendar::Day).day;
}

// Half an hour is added before the hour is read: 10:29 becomes 10:59 and gives 10, 10:30 becomes
// 11:00 and gives 11, and 23:45 wraps to 0.
int nearestHour(double date) {
    return hour(date + kHour / 2);
}
int hour(double date) {
    return componentsOf(date).hour;
}
int minute(double date) {
    return componentsOf(date).minute;
}
int seconds(double date) {
    return componentsOf(date).second;
}
int day(double date) {
    return componentsOf(date).day;
}
int month(double date) {
    return componentsOf(date).month;
}
int year(double date) {
    return componentsOf(date).year;
}
int week(double date) {
    return componentsOf(date).weekOfYear;
}
int weekday(double date) {
    return componentsOf(date).weekday;
}
int nthWeekday(double date) {
    return componentsOf(date).weekdayOrdinal;
}

// All three fields are needed, since a day number comes back every month and a month number every
// year.
bool isEqualToDateIgnoringTime(double date, double other) {
    const DateComponents first = componentsOf(date);
    const DateComponents second = componentsOf(other);
    return first.year == second.year && first.month == second.month && first.day == second.day;
}

bool isToday(double date) {
    return isEqualToDateIgnoringTime(date, now());
}
bool isTomorrow(double date) {
    return isEqualToDateIgnoringTime(date, dateTomorrow());
}
bool isYesterday(double date) {
    return isEqualToDateIgnoringTime(date, dateYesterday());
}

// Week numbers repeat every year, so the dates must also be less than a week apart.
bool isSameWeekAsDate(double date, double other) {
    return week(date) == week(other) && std::fabs(date - other) < kWeek;
}

bool isThisWeek(double date) {
    return isSameWeekAsDate(date, now());
}
bool isNextWeek(double date) {
    return isSameWeekAsDate(date, now() + kWeek);
}
bool isLastWeek(double date) {
    return isSameWeekAsDate(date, now() - kWeek);
}

bool isSameMonthAsDate(double date, double other) {
    const DateComponents first = componentsOf(date);
    const DateComponents second = componentsOf(other);
    return first.year == second.year && first.month == second.month;
}

bool isThisMonth(double date) {
    return isSameMonthAsDate(date, now());
}
bool isSameYearAsDate(double date, double other) {
    return year(date) == year(other);
}
bool isThisYear(double date) {
    return isSameYearAsDate(date, now());
}
bool isNextYear(double date) {
    return year(date) == year(now()) + 1;
}
bool isLastYear(double date) {
    return year(date) + 1 == year(now());
}
bool isEarlierThanDate(double date, double other) {
    return date < other;
}
bool isLaterThanDate(double date, double other) {
    return date > other;
}
// The comparison is strict here and in isInPast, so a date equal to the clock's reading is in
// neither.
bool isInFuture(double date) {
    return isLaterThanDate(date, now());
}
bool isInPast(double date) {
    return isEarlierThanDate(date, now());
}

// Saturday and Sunday are fixed here and do not follow the locale, so regions with other rest days
// get the same answer.
bool isTypicallyWeekend(double date) {
    const int dayOfWeek = weekday(date);
    return dayOfWeek == 1 || dayOfWeek == 7;
}

bool isTypicallyWorkday(double date) {
    return !isTypicallyWeekend(date);
}

// The interval is negative for past dates, so the tests run from the nearest threshold to the
// farthest and their order matters. Future dates satisfy the first one and read like the present
// moment. For a date 300 s ago, -300 fails the minute test, passes the hour test and gives the
// count 5.
std::string timeIntervalDescription(double date) {
    const double interval = date - now();
    if (interval > -kMinute) {
        return localizedText(1);
    }
    if (interval > -kHour) {
        // The quotient keeps its fraction, and the "%.0f" in the text rounds it: 100 s ago is 1.67
        // and reads as 2.
        return textWithCount(2, -interval / kMinute);
    }
    if (interval > -kDay) {
        return textWithCount(3, -interval / kHour);
    }
    if (interval > -kMonth) {
        return textWithCount(4, -interval / kDay);
    }
    if (interval > -kYear) {
        // Text 5 is a date pattern, not a sentence, so it goes to the formatter.
        return formatted(date, localizedText(5));
    }
    return textWithCount(6, -interval / kYear);
}

// Compares the starts of the two days, not the time elapsed: a date at 23:50 seen at 00:10 belongs
// to yesterday although only 20 minutes have passed.
std::string minuteDescription(double date) {
    const Calendar calendar = Calendar::current();
    const double today = calendar.startOfDay(now());
    const double dateDay = calendar.startOfDay(date);
    if (dateDay == today) {
        return formatted(date, "ah:mm");
    }
    const double gap = today - dateDay;
    if (gap == kDay) {
        return textWithTime(7, formatted(date, "ah:mm"));
    }
    // Six days back (518400 s) still shows the weekday. From seven days on, the weekday would
    // repeat today's name and no longer tell the days apart, so the full date is shown.
    return formatted(date, gap < kWeek ? "EEEE ah:mm" : "yyyy-MM-dd ah:mm");
}

std::string formattedDateDescription(double date) {
    // The clock is read once, so the elapsed time and the start of today below belong to the same
    // moment.
    const double current = now();
    // The cast cuts to whole seconds, so 59.9 s counts as 59 and takes the first branch, as does a
    // negative value from a future date.
    const auto elapsed = static_cast<std::int64_t>(current - date);
    if (elapsed <= 59) {
        return localizedText(1);
    }
    if (elapsed <= 3599) {
        // The integer division comes before the conversion to double, so 119 s gives 1;
        // timeIntervalDescription would round the same age to 2.
        return textWithCount(2, static_cast<double>(elapsed / 60));
    }
    // The limit is one second short of six hours, so the highest count is 5. It is tested before
    // the day comparison: 23:00 seen at 01:00 reads as two hours ago, not as yesterday.
    if (elapsed <= 21599) {
        return textWithCount(3, static_cast<double>(elapsed / 3600));
    }
    const Calendar calendar = Calendar::current();
    const double today = calendar.startOfDay(current);
    const double dateDay = calendar.startOfDay(date);
    if (dateDay == today) {
        return textWithTime(14, formatted(date, "HH:mm"));
    }
    if (today - dateDay == kDay) {
        return textWithTime(7, formatted(date, "HH:mm"));
    }
    return formatted(date, "yyyy-MM-dd HH:mm");
}

std::string formattedTime(double date) {
    const double startOfToday = Calendar::gregorian().startOfDay(now());
    // Rounded down, not toward zero: yesterday at 23:30 is hour -1 (yesterday), not hour 0.
    const auto hours = static_cast<std::int64_t>(std::floor((date - startOfToday) / kHour));
    const bool twelveHour = usesTwelveHourClock();
    // This pattern stays in force for dates outside both hour ranges below.
    std::string pattern = "yyyy-MM-dd";
    // One second before midnight floors to -1 and exactly 24 hours before it to -24; one second
    // earlier still is -25 and shows the date.
    if (hours >= -24 && hours <= -1) {
        pattern = localizedText(twelveHour ? 13 : 8);
    } else if (hours >= 0 && hours <= 24) {
        if (!twelveHour) {
            pattern = "HH:mm";
        } else {
            // The tests run upward, so each one only sees hours the earlier ones refused: 0 to 6,
            // 7 to 11, 12 to 17, then the rest. A date at 14:20 is hour 14 and takes text 11.
            pattern = localizedText(hours <= 6 ? 9 : hours <= 11 ? 10 : hours <= 17 ? 11 : 12);
        }
    }
    return formatted(date, pattern);
}

}  // namespace parlivo::NSDateCategory
