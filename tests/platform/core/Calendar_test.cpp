/*
 * Checks the conversions between dates, given in seconds since 1970, and calendar fields, along
 * with day starts, differences, month lengths and the first day of the week. The tests change the
 * device's zone or locale and then ask for Calendar::current() again, which has to reflect the
 * change. Where no zone is set, the expected values are those of Shanghai, eight hours ahead of
 * UTC.
 */
#include "platform/core/Calendar.h"

#include "platform/core/DeviceSettings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::kTestStartTime;

class CalendarTest : public testing::SandboxTest {};

constexpr double kHour = 3600;
// A fixed 24 hours, which is not the length of a local day on which the clocks change.
constexpr double kDay = 86400;

TEST_F(CalendarTest, GregorianComponentsInTheDeviceTimeZone) {
    const DateComponents c = Calendar::current().components(kTestStartTime);
    EXPECT_EQ(c.era, 1);
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 2);
    EXPECT_EQ(c.hour, 10);
    EXPECT_EQ(c.minute, 0);
    EXPECT_EQ(c.second, 0);
    EXPECT_EQ(c.weekday, 2);  // Monday
    EXPECT_EQ(c.weekdayOrdinal, 1);
    // Week 1 begins on Monday 29 December 2025; 2 March is 63 days later and so opens week 10.
    EXPECT_EQ(c.weekOfYear, 10);  // zh_CN weeks start on Monday; 2026-01-01 is in week 1
    EXPECT_FALSE(c.isLeapMonth);

    // The same instant is 02:00 UTC, which is 18:00 on the day before in Los Angeles, eight hours
    // behind UTC at that date.
    DeviceSettings::setTimeZoneId("America/Los_Angeles");
    const DateComponents la = Calendar::current().components(kTestStartTime);
    EXPECT_EQ(la.day, 1);
    EXPECT_EQ(la.hour, 18);
}

TEST_F(CalendarTest, ChineseCalendarGivesLunarDates) {
    struct Case {
        const char* what;
        DateComponents gregorian;
        int month;
        int day;
        bool leap;
    };
    const Case cases[] = {
        {"new year's day of the horse year", {.year = 2026, .month = 2, .day = 17, .hour = 12}, 1, 1, false},
        {"new year's eve", {.year = 2026, .month = 2, .day = 16, .hour = 12}, 12, 29, false},
        {"first day of the leap sixth month", {.year = 2025, .month = 7, .day = 25, .hour = 12}, 6, 1, true},
    };
    const Calendar gregorian = Calendar::gregorian();
    const Calendar chinese = Calendar::chinese();
    for (const Case& c : cases) {
        const double date = *gregorian.dateFromComponents(c.gregorian);
        const DateComponents lunar = chinese.components(date);
        EXPECT_EQ(lunar.month, c.month) << c.what;
        EXPECT_EQ(lunar.day, c.day) << c.what;
        EXPECT_EQ(lunar.isLeapMonth, c.leap) << c.what;
        // The way back needs the era, the year and the leap mark that components filled in:
        // without the mark, the first day of the sixth month would name the ordinary month before
        // the leap one.
        EXPECT_EQ(chinese.dateFromComponents(lunar), date) << c.what << " reads back";
    }
    const DateComponents newYear = chinese.components(*gregorian.dateFromComponents(cases[0].gregorian));
    EXPECT_EQ(newYear.era, 78);  // the 78th sixty-year cycle
    // The 78th cycle has 1984 as its first year, so 2026 is its year 43.
    EXPECT_EQ(newYear.year, 43);
}

TEST_F(CalendarTest, StartOfDayIsTheFirstMomentOfTheLocalDay) {
    struct Case {
        const char* zone;
        double date;
        double expected;
    };
    // Subtracting the local clock reading would miss on the days of a clock change. At noon in New
    // York on 8 March only 11 hours have passed since midnight, and at 07:00 in Havana on 1
    // November 8 hours have.
    const Case cases[] = {
        {"Asia/Shanghai", kTestStartTime, kTestStartTime - 10 * kHour},
        // New York springs forward at 02:00 on 2026-03-08: midnight is still 05:00 UTC.
        {"America/New_York", 1772985600.0 /* 2026-03-08 16:00 UTC */, 1772946000.0},
        // Havana skips midnight on 2026-03-08: the day starts at 01:00 CDT (05:00 UTC).
        {"America/Havana", 1772985600.0, 1772946000.0},
        // Havana repeats midnight on 2026-11-01: the day starts at the first 00:00 (04:00 UTC).
        {"America/Havana", 1793534400.0 /* 2026-11-01 12:00 UTC */, 1793505600.0},
    };
    for (const Case& c : cases) {
        DeviceSettings::setTimeZoneId(c.zone);
        EXPECT_EQ(Calendar::current().startOfDay(c.date), c.expected) << c.zone;
    }
}

TEST_F(CalendarTest, DifferenceCountsLargerUnitsFirst) {
    const Calendar calendar = Calendar::current();
    // The 10 days are split into 1 week and 3 days as long as weeks are among the units asked for.
    const double later = kTestStartTime + 10 * kDay + 1 * kHour + 30 * 60 + 5;

    const DateComponents all = calendar.difference(kTestStartTime, later);
    EXPECT_EQ(all.year, 0);
    EXPECT_EQ(all.month, 0);
    EXPECT_EQ(all.weekOfYear, 1);
    EXPECT_EQ(all.day, 3);
    EXPECT_EQ(all.hour, 1);
    EXPECT_EQ(all.minute, 30);
    EXPECT_EQ(all.second, 5);
    // A weekday is not an amount of time, so a difference leaves it undefined.
    EXPECT_EQ(all.weekday, kUndefinedComponent);

    // With the dates swapped, each unit carries the minus sign, not just the largest one.
    const DateComponents back = calendar.difference(later, kTestStartTime);
    EXPECT_EQ(back.weekOfYear, -1);
    EXPECT_EQ(back.day, -3);
    EXPECT_EQ(back.second, -5);

    // With days as the only unit, the 10 days stay whole, the rest of the time is dropped and the
    // units not asked for are undefined, not zero.
    const DateComponents days = calendar.difference(kTestStartTime, later, Calendar::Day);
    EXPECT_EQ(days.day, 10);
    EXPECT_EQ(days.hour, kUndefinedComponent);

    const DateComponents overYear = calendar.difference(kTestStartTime - 400 * kDay, kTestStartTime,
                                                        Calendar::Year | Calendar::Month | Calendar::Day);
    EXPECT_EQ(overYear.year, 1);
    EXPECT_EQ(overYear.month, 1);
    EXPECT_EQ(overYear.day, 4);  // 2025-01-26 to 2026-02-26, then to 2026-03-02
}

TEST_F(CalendarTest, DayDifferenceCountsCalendarDaysAcrossClockChanges) {
    DeviceSettings::setTimeZoneId("America/New_York");
    const double saturdayNoon = 1772902800.0;             // 2026-03-07 12:00 EST
    const double sundayNoon = saturdayNoon + 23 * kHour;  // 2026-03-08 12:00 EDT
    // The clocks go forward that night, so the two noons are 23 hours apart. Dividing the seconds
    // by 24 hours would give 0 days.
    EXPECT_EQ(Calendar::current().difference(saturdayNoon, sundayNoon, Calendar::Day).day, 1);
}

TEST_F(CalendarTest, DateFromComponents) {
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(calendar.dateFromComponents({.year = 2026, .month = 3, .day = 2, .hour = 10}), kTestStartTime);
    EXPECT_EQ(calendar.dateFromComponents({.year = 2025, .month = 15, .day = 2, .hour = 10}), kTestStartTime)
        << "month 15 of 2025 is March 2026";
    // Midnight in Shanghai on 1 January 1970 comes 8 hours before the same midnight in UTC, hence
    // the negative value.
    EXPECT_EQ(calendar.dateFromComponents({}), -8 * kHour) << "unset fields are the start of 1970";
}

TEST_F(CalendarTest, DaysInMonth) {
    const Calendar gregorian = Calendar::gregorian();
    struct Case {
        int year;
        int month;
        int days;
    };
    for (const Case c : {Case{2026, 2, 28}, Case{2024, 2, 29}, Case{2026, 4, 30}, Case{2026, 12, 31}}) {
        // The range is asked for by a date, and the 10th merely picks a day inside the month.
        const DayRange range = gregorian.rangeOfDaysInMonth(
            *gregorian.dateFromComponents({.year = c.year, .month = c.month, .day = 10}));
        EXPECT_EQ(range.first, 1);
        EXPECT_EQ(range.count, c.days) << c.year << "-" << c.month;
    }
    // The first lunar month of 2026 runs from 17 February to 18 March.
    EXPECT_EQ(Calendar::chinese().rangeOfDaysInMonth(kTestStartTime).count, 30);
}

TEST_F(CalendarTest, FirstWeekdayFollowsTheLocale) {
    // Days are numbered from Sunday as 1, so 2 is Monday for zh_CN and 1 is Sunday for en_US.
    EXPECT_EQ(Calendar::current().firstWeekday(), 2);
    DeviceSettings::setLocaleId("en_US");
    EXPECT_EQ(Calendar::current().firstWeekday(), 1);
}

}  // namespace
}  // namespace parlivo
