/*
 * Checks the labels for message times, the names of day periods and weekdays, the fitted image
 * sizes and the parsing of JSON objects. Time labels depend on the device's time zone and the test
 * clock, so both are set before a label is asked for. Sizes and JSON depend on neither and run
 * without the sandbox fixture.
 */
#include "messaging/chat/KOVASessionUtil.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/DeviceSettings.h"
#include "platform/core/JsonNesting.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using KOVASessionUtilTest = testing::SandboxTest;
using testing::localTime;

TEST_F(KOVASessionUtilTest, ShowTimeNamesTheDayByTheCalendarAndTheWeekBySeconds) {
    struct Case {
        const char* zone;
        double now;
        double message;
        const char* plain;
        const char* detailed;
    };
    // Comes before the table because localTime is given no zone: the rows are turned into seconds
    // while the table is built.
    DeviceSettings::setTimeZoneId("Asia/Shanghai");
    // Days go by date, not by hours: 8:30 on 1 March is 30.5 hours before the clock's 15:00 and
    // still "昨天". The rows also pin the edges of the periods, with 5:00 in one and 5:01 in the
    // next, and the hour style, where 23:00 reads 11:00 and noon 12:00 but midnight 0:00.
    const Case shanghai[] = {
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 2, 14, 5), "下午 2:05", "下午 2:05"},
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 2, 12, 0), "下午 12:00", "下午 12:00"},
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 2, 0, 0), "晚上 0:00", "晚上 0:00"},
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 2, 5, 0), "凌晨 5:00", "凌晨 5:00"},
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 2, 5, 1), "上午 5:01", "上午 5:01"},
        {"", localTime(2026, 3, 2, 15, 0), localTime(2026, 3, 1, 8, 30), "昨天", "昨天上午 8:30"},
        // Over a month end.
        {"", localTime(2026, 4, 1, 9, 0), localTime(2026, 3, 31, 23, 0), "昨天", "昨天晚上 11:00"},
        {"", localTime(2026, 4, 1, 9, 0), localTime(2026, 3, 30, 10, 0), "前天", "前天上午 10:00"},
        // The 7-day line: exactly a week ago shows the date.
        {"", localTime(2026, 3, 9, 10, 0), localTime(2026, 3, 2, 10, 1), "星期一", "星期一上午 10:01"},
        {"", localTime(2026, 3, 9, 10, 0), localTime(2026, 3, 2, 10, 0), "2026-3-2", "2026-3-2上午 10:00"},
        {"", localTime(2026, 3, 2, 10, 0), localTime(2015, 3, 9, 0, 0), "2015-3-9", "2015-3-9晚上 0:00"},
    };
    for (const auto& each : shanghai) {
        clock().set(each.now);
        EXPECT_EQ(KOVASessionUtil::showTime_showDetail(each.message, false), each.plain) << each.detailed;
        EXPECT_EQ(KOVASessionUtil::showTime_showDetail(each.message, true), each.detailed);
    }

    // Clocks go forward on 8 March 2026 in New York: yesterday is less than 24 hours back.
    DeviceSettings::setTimeZoneId("America/New_York");
    clock().set(localTime(2026, 3, 9, 1, 0));
    EXPECT_EQ(KOVASessionUtil::showTime_showDetail(localTime(2026, 3, 8, 0, 30), true), "昨天凌晨 0:30");
    // Only 24.5 hours have really passed, but the date is two days back, so the label is "前天".
    EXPECT_EQ(KOVASessionUtil::showTime_showDetail(localTime(2026, 3, 7, 23, 30), false), "前天");
    EXPECT_EQ(KOVASessionUtil::showTime_showDetail(localTime(2026, 3, 2, 0, 30), false), "星期一")
        << "seven days and a half hour by the wall clock, less than 7 × 24 hours over the shorter day";
}

TEST_F(KOVASessionUtilTest, PeriodAndWeekdayNamesOutsideTheirRangeAreEmpty) {
    EXPECT_EQ(KOVASessionUtil::getPeriodOfTime_withMinute(24, 0), "");
    EXPECT_EQ(KOVASessionUtil::getPeriodOfTime_withMinute(18, 1), "晚上");
    EXPECT_EQ(KOVASessionUtil::weekdayStr(7), "星期六");
    // Weekday 7 is Saturday, so 0 and 8 lie just outside the range. They give nullopt, whereas a
    // period outside its hours gives an empty string.
    EXPECT_EQ(KOVASessionUtil::weekdayStr(0), std::nullopt);
    EXPECT_EQ(KOVASessionUtil::weekdayStr(8), std::nullopt);
}

TEST(KOVASessionUtilImageSizeTest, FitsBetweenTheSizesAndNeverDividesByZero) {
    const ui::Size minimum{100, 100};
    const ui::Size maximum{300, 300};
    // The shorter side goes to the minimum and the longer one keeps the ratio up to the maximum:
    // 400x200 becomes 200x100, while 1000x100 stops at 300 wide. Squares are only clamped, so
    // 200x200 stays. Fractions are dropped first, which turns 400x0.5 into a zero height and gives
    // the minimum size instead of a division by zero.
    const std::pair<ui::Size, ui::Size> cases[] = {
        {{400, 200}, {200, 100}},  {{1000, 100}, {300, 100}},    {{200, 400}, {100, 200}},
        {{100, 1000}, {100, 300}}, {{50, 50}, {100, 100}},       {{500, 500}, {300, 300}},
        {{200, 200}, {200, 200}},  {{400.9, 200.9}, {200, 100}}, {{400, 0.5}, {100, 100}},
        {{0.9, 300}, {100, 100}},  {{0, 0}, {100, 100}},
    };
    for (const auto& [origin, expected] : cases) {
        const auto size =
            KOVASessionUtil::getImageSizeWithImageOriginSize_minSize_maxSize(origin, minimum, maximum);
        EXPECT_EQ(size.width, expected.width) << origin.width << "x" << origin.height;
        EXPECT_EQ(size.height, expected.height) << origin.width << "x" << origin.height;
    }
}

TEST(KOVASessionUtilJsonTest, OnlyAJsonObjectNoDeeperThanTheLimitIsADictionary) {
    // An object holding lists down to `depth` levels in all.
    const auto nestedTo = [](int depth) {
        // The object itself is one level, so depth 3 leaves two lists and gives {"a":[[]]}.
        const auto lists = static_cast<std::size_t>(depth - 1);
        return R"({"a":)" + std::string(lists, '[') + std::string(lists, ']') + "}";
    };
    EXPECT_EQ(KOVASessionUtil::dictByJsonString(R"({"a":1})"), (Value{{"a", 1}}));
    // Valid JSON, but a list at the top is not a dictionary.
    EXPECT_EQ(KOVASessionUtil::dictByJsonString("[1]"), std::nullopt);
    EXPECT_EQ(KOVASessionUtil::dictByJsonString("{"), std::nullopt);
    EXPECT_EQ(KOVASessionUtil::dictByJsonString(""), std::nullopt);
    EXPECT_EQ(KOVASessionUtil::dictByJsonData(std::nullopt), std::nullopt);
    EXPECT_TRUE(KOVASessionUtil::dictByJsonString(nestedTo(kMaxJsonNesting)));
    // One level over the limit is refused while the limit itself passes, which pins the comparison
    // exactly. The 20000 levels below must be refused in the same way, without exhausting the
    // stack.
    EXPECT_EQ(KOVASessionUtil::dictByJsonString(nestedTo(kMaxJsonNesting + 1)), std::nullopt);
    EXPECT_EQ(KOVASessionUtil::dictByJsonString(nestedTo(20000)), std::nullopt);
}

// A peer's notification that is not JSON is logged by its size and its first bytes, escaped: the
// whole of it would fill the log, and its control characters would act on the terminal.
TEST(KOVASessionUtilJsonTest, ContentThatIsNotJsonIsLoggedByItsSizeAndStart) {
    const std::string content = "\x1b]0;owned\a" + std::string(100000, 'x');
    // Collects the log from here on, so it has to be created before the call.
    const testing::LoggedLines logged;
    EXPECT_EQ(KOVASessionUtil::dictByJsonString(content), std::nullopt);
    // The prefix is 10 bytes, hence 100010 in all. The log shows the first 64 bytes of the
    // content, the 10 and then 54 of the x's; an escaped byte counts once however long its escape
    // is.
    EXPECT_EQ(logged.text(), "error dictByJsonData failed 100010 bytes \"\\x1b]0;owned\\x07" +
                                 std::string(54, 'x') + "\"… error the data is not JSON or nests too deep\n");
}

}  // namespace
}  // namespace parlivo
