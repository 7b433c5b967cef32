#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>

// ICU's namespace is versioned (icu is an alias), so it is forward-declared ICU's way.
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace parlivo {

// The value of a component that is not set.
inline constexpr int kUndefinedComponent = std::numeric_limits<int>::max();

// Calendar fields of a moment, or a difference between two moments. Months and days count
// from 1; weekday is 1 = Sunday … 7 = Saturday.
struct DateComponents {
    int era = kUndefinedComponent;
    int year = kUndefinedComponent;
    int month = kUndefinedComponent;
    int day = kUndefinedComponent;
    int hour = kUndefinedComponent;
    int minute = kUndefinedComponent;
    int second = kUndefinedComponent;
    int weekOfYear = kUndefinedComponent;
    int weekday = kUndefinedComponent;
    int weekdayOrdinal = kUndefinedComponent;  // 2 for the second Tuesday of the month
    bool isLeapMonth = false;                  // lunar calendars repeat a month in some years
};

// The days of a month: first is 1, count is 28 to 31 (29 or 30 in the Chinese calendar).
struct DayRange {
    int first = 0;
    int count = 0;
};

// A calendar (ICU) in the device's locale and time zone as they were when it was made. Dates
// are seconds since 1970. Safe to use from several threads at once.
class Calendar {
  public:
    // The fields a difference is counted in. Each takes what the larger ones left, so with
    // Week and Day ten days are one week and three days.
    enum Unit : unsigned {
        Year = 1u << 0,
        Month = 1u << 1,
        Week = 1u << 2,
        Day = 1u << 3,
        Hour = 1u << 4,
        Minute = 1u << 5,
        Second = 1u << 6,
    };

    // The device's calendar; on this system it is always the Gregorian one.
    static Calendar current();
    static Calendar gregorian();
    // The Chinese lunisolar calendar: era is the 60-year cycle and year the year within it.
    static Calendar chinese();
    // The same in a given ICU/Olson time zone ("GMT") and locale ("en_US") instead of the
    // device's, for arithmetic that must not move with the device's clock settings.
    static Calendar gregorian(const std::string& timeZoneId, const std::string& localeId);
    static Calendar chinese(const std::string& timeZoneId, const std::string& localeId);

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    ~Calendar();

    // Every field of DateComponents, in this calendar.
    DateComponents components(double date) const;
    // Reads era, year, month, isLeapMonth, day, hour, minute and second; those unset take the
    // start of 1970. Out-of-range values carry over (month 13 is January of the next year);
    // none only for a year beyond what the calendar can count.
    std::optional<double> dateFromComponents(const DateComponents& components) const;
    // The first moment of the date's day: local midnight, or the first valid time where a
    // change of clocks skips midnight.
    double startOfDay(double date) const;
    // The difference from one date to another in the given units; others stay unset.
    // Negative when `to` is earlier.
    DateComponents difference(double from, double to,
                              unsigned units = Year | Month | Week | Day | Hour | Minute | Second) const;
    // 1 = Sunday … 7 = Saturday, as the locale begins its weeks.
    int firstWeekday() const;
    DayRange rangeOfDaysInMonth(double date) const;

  private:
    explicit Calendar(std::unique_ptr<icu::Calendar> calendar);
    // A working copy set to the date: ICU's calendars change as they compute.
    std::unique_ptr<icu::Calendar> at(double date) const;

    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace parlivo
