/*
 * Pins down the calendar helper through its results: month measures, conversion between day text
 * and seconds, lunar captions and the list of sixty year names. Each test goes through the one
 * shared instance that time() hands out. Days are given as year-month-day text, and a text that is
 * no real day gives an empty or zero result. One test also switches the device time zone to show
 * that a day stays the same day.
 */
#include "records/calendar/CJUseTime.h"

#include "platform/core/DeviceSettings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class CJUseTimeTest : public testing::SandboxTest {
  protected:
    CJUseTime& time() { return *CJUseTime::sharedInstance(); }
};

TEST_F(CJUseTimeTest, MonthsAreMeasuredInTheGregorianCalendar) {
    struct Case {
        const char* firstDay;
        int days;
        int weekday;
        int rows;
    };
    // The rows follow from the two columns before: blank cells ahead of the first day plus the
    // days, divided by seven and rounded up. October 2016 has 6 + 31 = 37 cells, hence 6 rows.
    const Case cases[] = {
        {"2016-02-01", 29, 1, 5},  // leap year, starts on a Monday
        {"2015-02-01", 28, 0, 4},  // starts on a Sunday: no partly filled first row
        {"2100-02-01", 28, 1, 5},  // a century that is not a leap year
        {"2016-10-01", 31, 6, 6},  // starts on a Saturday: one day in the first row
        {"1970-1-01", 31, 4, 5},   // the grid's own form of text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDay);
        EXPECT_EQ(time().timeNumberOfDaysInString(c.firstDay), c.days);
        EXPECT_EQ(time().timeMonthWeekDayOfFirstDay(c.firstDay), c.weekday);
        EXPECT_EQ(time().timeFewWeekInMonth(c.firstDay), c.rows);
    }
}

TEST_F(CJUseTimeTest, OnlyWholeDaysConvert) {
    const auto date = time().strToDate("2016-3-5");
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, 1457136000.0);  // midnight GMT
    EXPECT_EQ(time().strToDate("2016-03-05"), date);
    EXPECT_EQ(time().dataToString(*date), "2016-03-05");

    for (const char* text :
         {"", "abc", "2016-02-30", "2016-13-01", "16-03-05", "2016-03-05x", " 2016-03-05"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(time().strToDate(text));
        EXPECT_EQ(time().timeFewWeekInMonth(text), 0);
        EXPECT_EQ(time().timeChineseCalendarWithString(text), "");
    }
}

TEST_F(CJUseTimeTest, LunarCaptionsDoNotMoveWithTheDeviceTimeZone) {
    struct Case {
        const char* day;
        const char* caption;
        const char* lunarDay;
    };
    const Case cases[] = {
        {"2016-02-08", "丙申猴年 正月初一 星期一", "初一"},
        {"2017-07-23", "丁酉鸡年 六月初一 星期天", "初一"},  // the leap sixth month: no mark
        {"1970-01-01", "己酉鸡年 冬月廿四 星期四", "廿四"},
        {"2016-02-07", "乙未羊年 腊月廿九 星期天", "廿九"},
    };
    // Midnight GMT on 8 February 2016 is still 19:00 on the 7th in New York, so a conversion using
    // the device zone would be a day early there.
    for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
        DeviceSettings::setTimeZoneId(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.day);
            EXPECT_EQ(time().timeChineseCalendarWithString(c.day), c.caption);
            EXPECT_EQ(time().timeChineseDaysWithDate(c.day), c.lunarDay);
            EXPECT_EQ(time().dataToString(*time().strToDate(c.day)), c.day);
        }
        EXPECT_EQ(time().timeMonthWeekDayOfFirstDay("2016-10-01"), 6);
    }
}

TEST_F(CJUseTimeTest, YearNamesFollowTheSexagenaryCycle) {
    const auto& years = time().chineseYears();
    ASSERT_EQ(years.size(), 60u);
    EXPECT_EQ(years[0], "甲子鼠年");
    EXPECT_EQ(years[1], "乙丑牛年");
    // The index is (year - 4) mod 60: 2016 gives 2012 mod 60 = 32.
    EXPECT_EQ(years[32], "丙申猴年");
    EXPECT_EQ(years[59], "癸亥猪年");
}

}  // namespace
}  // namespace parlivo
