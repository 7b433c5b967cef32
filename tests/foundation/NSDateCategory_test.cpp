/*
 * Checks date helpers that work on plain seconds since 1970: arithmetic, calendar components,
 * comparisons and the Chinese phrases shown for a moment. Expected values are offsets from
 * kTestStartTime, where the fixture's clock stands, or from that day's midnight, kToday. Results
 * depend on three pieces of shared state: the clock, the device time zone and the device locale.
 * Tests that need other settings change them before calling the helpers.
 */
#include "foundation/text/NSDateCategory.h"

#include "foundation/text/NSDateFormatterCategory.h"
#include "platform/core/DeviceSettings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using namespace NSDateCategory;
using testing::kTestStartTime;

// In seconds. Shanghai has no clock changes, so adding whole multiples of kDay to kToday lands on
// midnight again.
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// 2026-03-02 00:00 in Shanghai: the start of the tests' "today" (a Monday).
constexpr double kToday = kTestStartTime - 10 * kHour;

class NSDateCategoryTest : public testing::SandboxTest {};

TEST_F(NSDateCategoryTest, FormattersAreNewEachTime) {
    DateFormatter first = NSDateFormatterCategory::defaultDateFormatter();
    EXPECT_EQ(first.stringFromDate(kTestStartTime), "2026-03-02 10:00:00");
    // Changing this formatter must not leak into the next one handed out, which is what the
    // following check shows.
    first.setDateFormat("yyyy");
    EXPECT_EQ(NSDateFormatterCategory::defaultDateFormatter().dateFormat(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(NSDateFormatterCategory::dateFormatterWithFormat("MM/dd").stringFromDate(kTestStartTime),
              "03/02");
    EXPECT_EQ(NSDateFormatterCategory::dateFormatter().dateFormat(), "");
}

// A value strictly above 1.4e11 is read as milliseconds and divided by 1000. Exactly 1.4e11 stays
// as seconds, while one more becomes 1.4e8 + 0.001.
TEST_F(NSDateCategoryTest, MillisecondsAreTakenAboveThreshold) {
    struct Case {
        double value;
        double date;
    };
    for (const Case c : {Case{1.5e12, 1.5e9}, Case{1.5e9, 1.5e9}, Case{1.4e11, 1.4e11},
                         Case{1.4e11 + 1, 1.4e8 + 0.001}, Case{0, 0}}) {
        EXPECT_DOUBLE_EQ(dateWithTimeIntervalInMilliSecondSince1970(c.value), c.date) << c.value;
    }
    EXPECT_EQ(timeIntervalSince1970InMilliSecond(1.5e9), 1.5e12);
    // The same moment in milliseconds and in seconds gives the same text, since the threshold
    // tells them apart.
    EXPECT_EQ(formattedTimeFromTimeInterval(static_cast<std::int64_t>(kTestStartTime * 1000)), "10:00");
    EXPECT_EQ(formattedTimeFromTimeInterval(static_cast<std::int64_t>(kTestStartTime)), "10:00");
}

TEST_F(NSDateCategoryTest, RelativeConstructionUsesTheClock) {
    EXPECT_EQ(dateTomorrow(), kTestStartTime + kDay);
    EXPECT_EQ(dateYesterday(), kTestStartTime - kDay);
    EXPECT_EQ(dateWithDaysFromNow(3), kTestStartTime + 3 * kDay);
    EXPECT_EQ(dateWithDaysBeforeNow(3), kTestStartTime - 3 * kDay);
    EXPECT_EQ(dateWithHoursFromNow(2), kTestStartTime + 2 * kHour);
    EXPECT_EQ(dateWithHoursBeforeNow(2), kTestStartTime - 2 * kHour);
    EXPECT_EQ(dateWithMinutesFromNow(5), kTestStartTime + 5 * kMinute);
    EXPECT_EQ(dateWithMinutesBeforeNow(5), kTestStartTime - 5 * kMinute);
    // Moving the clock shows that "now" is read on each call: tomorrow shifts by a day as well.
    clock().advance(kDay);
    EXPECT_EQ(dateTomorrow(), kTestStartTime + 2 * kDay);
}

TEST_F(NSDateCategoryTest, DaysAreFixedLengthAcrossClockChanges) {
    DeviceSettings::setTimeZoneId("America/New_York");
    const double saturdayNoon = 1772902800.0;  // 2026-03-07 12:00 EST; clocks spring forward that night
    // A day added is always 86400 seconds. The night loses an hour, so Saturday noon plus one day
    // reads 13:00 on Sunday, not 12:00.
    const double sunday = dateByAddingDays(saturdayNoon, 1);
    EXPECT_EQ(sunday - saturdayNoon, kDay);
    EXPECT_EQ(hour(sunday), 13);
    EXPECT_EQ(dateBySubtractingDays(sunday, 1), saturdayNoon);
    EXPECT_EQ(dateAtStartOfDay(sunday),
              saturdayNoon + 12 * kHour);  // midnight EST, 23 hours before 00:00 Monday
    EXPECT_EQ(distanceInDaysToDate(saturdayNoon, sunday), 1);
    EXPECT_EQ(dateByAddingHours(saturdayNoon, -2), dateBySubtractingHours(saturdayNoon, 2));
    EXPECT_EQ(dateByAddingMinutes(saturdayNoon, 90), saturdayNoon + 90 * kMinute);
    EXPECT_EQ(dateBySubtractingMinutes(saturdayNoon, 90), saturdayNoon - 90 * kMinute);
}

TEST_F(NSDateCategoryTest, CountsBetweenDatesTruncateTowardZero) {
    struct Case {
        double offset;  // receiver minus argument
        std::int64_t minutesAfter;
        std::int64_t hoursAfter;
        std::int64_t daysAfter;
    };
    // Partial units are dropped toward zero on both sides. Two days less a second is 172799 s:
    // 2879 full minutes, 47 full hours and 1 full day, and the negative offset mirrors these
    // instead of rounding down to -2 days.
    const Case cases[] = {
        {90, 1, 0, 0},
        {-90, -1, 0, 0},
        {2 * kDay - 1, 2879, 47, 1},
        {-(2 * kDay - 1), -2879, -47, -1},
    };
    for (const Case& c : cases) {
        const double date = kTestStartTime + c.offset;
        EXPECT_EQ(minutesAfterDate(date, kTestStartTime), c.minutesAfter) << c.offset;
        EXPECT_EQ(minutesBeforeDate(date, kTestStartTime), -c.minutesAfter) << c.offset;
        EXPECT_EQ(hoursAfterDate(date, kTestStartTime), c.hoursAfter) << c.offset;
        EXPECT_EQ(hoursBeforeDate(date, kTestStartTime), -c.hoursAfter) << c.offset;
        EXPECT_EQ(daysAfterDate(date, kTestStartTime), c.daysAfter) << c.offset;
        EXPECT_EQ(daysBeforeDate(date, kTestStartTime), -c.daysAfter) << c.offset;
    }
    // 23:59 today to 00:01 tomorrow is one calendar day though two minutes.
    EXPECT_EQ(distanceInDaysToDate(kToday + kDay - kMinute, kToday + kDay + kMinute), 0);
    // The distance counts full days elapsed rather than midnights crossed, so the two-minute span
    // above gives 0. Its sign is that of the second date minus the first.
    EXPECT_EQ(distanceInDaysToDate(kToday, kToday + 3 * kDay), 3);
    EXPECT_EQ(distanceInDaysToDate(kToday + 3 * kDay, kToday), -3);

    // Larger units are taken out first: 9 days and 2 hours become 1 week, 2 days and 2 hours, so
    // day holds only the remainder after weeks.
    const DateComponents offset =
        componentsWithOffsetFromDate(kTestStartTime + 9 * kDay + 2 * kHour, kTestStartTime);
    EXPECT_EQ(offset.weekOfYear, 1);
    EXPECT_EQ(offset.day, 2);
    EXPECT_EQ(offset.hour, 2);
}

TEST_F(NSDateCategoryTest, ComponentsAreLocal) {
    // Chosen because the UTC and local dates differ: the day must come out as 2, not 1.
    const double lateUtcEvening = 1772407800.0;  // 2026-03-01 23:30 UTC, 07:30 in Shanghai
    EXPECT_EQ(year(lateUtcEvening), 2026);
    EXPECT_EQ(month(lateUtcEvening), 3);
    EXPECT_EQ(day(lateUtcEvening), 2);
    EXPECT_EQ(hour(lateUtcEvening), 7);
    EXPECT_EQ(minute(lateUtcEvening), 30);
    EXPECT_EQ(seconds(lateUtcEvening + 7), 7);
    EXPECT_EQ(week(lateUtcEvening), 10);
    // Weekdays count from Sunday as 1, so Monday is 2. A week later is 9 March, the second Monday
    // of the month.
    EXPECT_EQ(weekday(lateUtcEvening), 2);
    EXPECT_EQ(nthWeekday(lateUtcEvening + 7 * kDay), 2);
}

// Returns an hour of the day, not a date. Half past rounds up, and 23:45 wraps to 0.
TEST_F(NSDateCategoryTest, NearestHourRoundsTheGivenDate) {
    EXPECT_EQ(nearestHour(kTestStartTime + 29 * kMinute), 10);
    EXPECT_EQ(nearestHour(kTestStartTime + 30 * kMinute), 11);
    EXPECT_EQ(nearestHour(kToday + 23 * kHour + 45 * kMinute), 0);
    EXPECT_EQ(nearestHour(kTestStartTime - 3 * kHour), 7) << "the date counts, not the clock";
}

TEST_F(NSDateCategoryTest, DayTests) {
    // A day runs from its midnight up to, but not including, the next one.
    EXPECT_TRUE(isToday(kToday));
    EXPECT_TRUE(isToday(kToday + kDay - 1));
    EXPECT_FALSE(isToday(kToday - 1));
    EXPECT_TRUE(isYesterday(kToday - 1));
    EXPECT_TRUE(isTomorrow(kToday + kDay));
    EXPECT_FALSE(isTomorrow(kToday + 2 * kDay));
    EXPECT_TRUE(isEqualToDateIgnoringTime(kToday, kToday + kDay - 1));
    EXPECT_FALSE(isEqualToDateIgnoringTime(kToday, kToday + 365 * kDay)) << "same day and month, next year";
}

TEST_F(NSDateCategoryTest, WeekTests) {
    // 364 days are exactly 52 weeks, so the week number matches although the year differs. The
    // assertion secures that premise; comparing week numbers alone would wrongly accept this pair.
    const double nextYearSameWeek = kTestStartTime + 364 * kDay;  // 2027-03-01, also week 10
    ASSERT_EQ(week(nextYearSameWeek), week(kTestStartTime));
    EXPECT_FALSE(isSameWeekAsDate(nextYearSameWeek, kTestStartTime));
    EXPECT_TRUE(isSameWeekAsDate(kToday + 6 * kDay + 1, kToday)) << "Monday to Sunday in zh_CN";
    EXPECT_FALSE(isSameWeekAsDate(kToday - 1, kToday)) << "Sunday before";
    EXPECT_TRUE(isThisWeek(kToday + 3 * kDay));
    EXPECT_TRUE(isNextWeek(kToday + 8 * kDay));
    EXPECT_TRUE(isLastWeek(kToday - 2 * kDay));
    EXPECT_FALSE(isLastWeek(kToday + 2 * kDay));
}

TEST_F(NSDateCategoryTest, MonthAndYearTests) {
    EXPECT_TRUE(isThisMonth(kToday - kDay));       // 2026-03-01 00:00
    EXPECT_FALSE(isThisMonth(kToday - kDay - 1));  // 2026-02-28 23:59:59
    // 31 March, the last day of the month.
    EXPECT_TRUE(isThisMonth(kToday + 29 * kDay));
    // Both dates are in March, but of different years, so the month number alone is not enough.
    EXPECT_FALSE(isSameMonthAsDate(kTestStartTime, kTestStartTime + 365 * kDay));
    EXPECT_TRUE(isSameMonthAsDate(kTestStartTime, kToday + 10 * kDay));
    EXPECT_TRUE(isThisYear(kTestStartTime - 60 * kDay));
    EXPECT_FALSE(isThisYear(kTestStartTime - 61 * kDay));  // 2025-12-31
    EXPECT_TRUE(isLastYear(kTestStartTime - 61 * kDay));
    EXPECT_TRUE(isNextYear(kTestStartTime + 305 * kDay));  // 2027-01-01
    EXPECT_FALSE(isNextYear(kTestStartTime));
    EXPECT_TRUE(isSameYearAsDate(kTestStartTime, kTestStartTime + 200 * kDay));
}

TEST_F(NSDateCategoryTest, OrderTests) {
    struct Case {
        double date;
        double other;
        bool earlier;
        bool later;
    };
    for (const Case c : {Case{1, 2, true, false}, Case{2, 1, false, true}, Case{5, 5, false, false}}) {
        EXPECT_EQ(isEarlierThanDate(c.date, c.other), c.earlier) << c.date << " " << c.other;
        EXPECT_EQ(isLaterThanDate(c.date, c.other), c.later) << c.date << " " << c.other;
    }
    // Comparisons are strict: the current instant is neither past nor future. These exact checks
    // need a clock that stands still during the test.
    EXPECT_FALSE(isInFuture(kTestStartTime));
    EXPECT_FALSE(isInPast(kTestStartTime));
    EXPECT_TRUE(isInFuture(kTestStartTime + 1));
    EXPECT_TRUE(isInPast(kTestStartTime - 1));
}

TEST_F(NSDateCategoryTest, WeekendTests) {
    struct Case {
        double date;
        bool weekend;
    };
    // kToday is a Monday.
    for (const Case c : {Case{kToday - kDay, true}, Case{kToday - 2 * kDay, true}, Case{kToday, false},
                         Case{kToday + 4 * kDay, false}}) {
        // Workday is the exact complement of weekend; the weekday number is printed if a case
        // fails.
        EXPECT_EQ(isTypicallyWeekend(c.date), c.weekend) << weekday(c.date);
        EXPECT_EQ(isTypicallyWorkday(c.date), !c.weekend) << weekday(c.date);
    }
}

TEST_F(NSDateCategoryTest, TimeIntervalDescription) {
    struct Case {
        double offset;
        const char* expected;
    };
    // Anything within a minute, or slightly ahead, reads as just now. Going back 100 days from 2
    // March 2026 gives 22 November 2025, shown without its year; 730 days back switches to
    // counting years.
    const Case cases[] = {
        {30, "刚刚"},
        {-59, "刚刚"},
        {-5 * kMinute, "5分钟前"},
        {-3 * kHour, "3小时前"},
        {-2 * kDay, "2天前"},
        {-100 * kDay, "11月22日"},
        {-2 * 365 * kDay, "2年前"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeIntervalDescription(kTestStartTime + c.offset), c.expected) << c.offset;
    }
}

TEST_F(NSDateCategoryTest, FormattedDateDescription) {
    struct Case {
        double offset;
        const char* expected;
    };
    // Future dates, however far ahead, read as just now. Past ones count full minutes, then full
    // hours, until exactly 6 hours, where the wording changes to a day name and clock time. Now is
    // 10:00, so 34 hours back is yesterday's midnight, and one second more falls through to the
    // full date.
    const Case cases[] = {
        {30, "刚刚"},
        {10 * kDay, "刚刚"},
        {-59, "刚刚"},
        {-60, "1分钟前"},
        {-(59 * kMinute + 59), "59分钟前"},
        {-(2 * kHour + 59 * kMinute), "2小时前"},
        {-(6 * kHour - 1), "5小时前"},
        {-6 * kHour, "今天 04:00"},
        {-(10 * kHour + 30 * kMinute), "昨天 23:30"},
        {-(34 * kHour), "昨天 00:00"},
        {-(34 * kHour + 1), "2026-02-28 23:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formattedDateDescription(kTestStartTime + c.offset), c.expected) << c.offset;
    }
}

TEST_F(NSDateCategoryTest, MinuteDescription) {
    struct Case {
        double date;
        const char* expected;
    };
    // The prefix grows with age: none today, then yesterday, then the weekday, then the full date.
    // Three days before Monday is Friday, and 15:00 is written as 3:00 with an afternoon marker.
    const Case cases[] = {
        {kToday + 9 * kHour, "上午9:00"},
        {kToday + 15 * kHour, "下午3:00"},
        {kToday - 9 * kHour, "昨天 下午3:00"},
        {kToday - 3 * kDay + 10 * kHour, "星期五 上午10:00"},
        {kToday - 10 * kDay + 10 * kHour, "2026-02-20 上午10:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(minuteDescription(c.date), c.expected) << c.date;
    }
}

TEST_F(NSDateCategoryTest, FormattedTimeInTwentyFourAndTwelveHourLocales) {
    struct Case {
        const char* locale;
        double date;
        const char* expected;
    };
    // The locale picks the 24-hour or 12-hour form. In 12-hour form today's times get a Chinese
    // day-part word, so 14:00 becomes 2:00 and 20:00 becomes 8:00, while yesterday's use AM/PM
    // style. Dates before yesterday's midnight, and the one two days ahead, show the date alone.
    const Case cases[] = {
        {"zh_CN", kToday + 8 * kHour + 5 * kMinute, "08:05"},
        {"zh_CN", kToday + 23 * kHour, "23:00"},
        {"zh_CN", kToday - 30 * kMinute, "昨天 23:30"},
        {"zh_CN", kToday - kDay, "昨天 00:00"},
        {"zh_CN", kToday - kDay - 30 * kMinute, "2026-02-28"},
        {"zh_CN", kToday + 2 * kDay, "2026-03-04"},
        {"en_US", kToday + 3 * kHour, "凌晨 3:00"},
        {"en_US", kToday + 9 * kHour, "上午 9:00"},
        {"en_US", kToday + 14 * kHour, "下午 2:00"},
        {"en_US", kToday + 20 * kHour, "晚上 8:00"},
        {"en_US", kToday - 30 * kMinute, "昨天 PM11:30"},
        {"en_US", kToday - 3 * kDay, "2026-02-27"},
    };
    for (const Case& c : cases) {
        // Set on each pass, so a case doesn't depend on the locale left by the one before it.
        DeviceSettings::setLocaleId(c.locale);
        EXPECT_EQ(formattedTime(c.date), c.expected) << c.locale << " " << c.date - kToday;
    }
}

}  // namespace
}  // namespace parlivo
