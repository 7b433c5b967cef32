#include "platform/core/LocalTime.h"

#include <cstdio>
#include <string>

#include "platform/core/DateFormatter.h"
#include "platform/core/DeviceSettings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class LocalTimeTest : public testing::SandboxTest {};

std::string digitsOf(const LocalDateTime& local) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day,
                  local.hour, local.minute, local.second);
    return text;
}

// Dates of numbers only are formatted without ICU's formatter: the clock face must be the one
// ICU's formatter shows (a quoted literal keeps a pattern on ICU's path), across a day's end,
// both daylight-saving changes, before 1970 and within a second.
TEST_F(LocalTimeTest, NumbersOnlyDatesReadAsIcusFormatterShowsThem) {
    struct Case {
        const char* zone;
        double time;
    };
    const Case cases[] = {
        {"Asia/Shanghai", 1772407800.0},     // 23:30 UTC is the next morning there
        {"Asia/Shanghai", 1772407800.999},   // a fraction stays in its second
        {"America/New_York", 1772953199.0},  // 2026-03-08 01:59:59, before the clocks go forward
        {"America/New_York", 1772953200.0},  // 03:00:00 daylight time
        {"America/New_York", 1793512800.0},  // 2026-11-01, the hour that repeats
        {"Europe/London", -86400.5},         // before 1970
        {"UTC", 951782400.0},                // 2000-02-29
    };
    for (const auto& [zone, time] : cases) {
        DeviceSettings::setTimeZoneId(zone);
        const DateFormatter icu("yyyy-MM-dd' 'HH:mm:ss");
        EXPECT_EQ(digitsOf(localDateTimeInZone(zone, time)), icu.stringFromDate(time)) << zone << " " << time;
        EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(time), icu.stringFromDate(time));
        EXPECT_EQ(DateFormatter("M/d H:m:s").stringFromDate(time),
                  DateFormatter("M/d' 'H:m:s").stringFromDate(time));
        DateFormatter tokyo("yyyyMMdd-HHmm");
        tokyo.setTimeZone("Asia/Tokyo");
        DateFormatter icuTokyo("yyyyMMdd'-'HHmm");
        icuTokyo.setTimeZone("Asia/Tokyo");
        EXPECT_EQ(tokyo.stringFromDate(time), icuTokyo.stringFromDate(time));
    }
}

// A locale that writes its own digits keeps ICU's formatter; parsing always uses it.
TEST_F(LocalTimeTest, OtherDigitsAndParsingStayWithIcu) {
    DateFormatter arabic("yyyy-MM-dd");
    arabic.setLocale("ar_EG");
    const std::string written = arabic.stringFromDate(1772407800.0);
    EXPECT_NE(written.find("\u0662\u0660\u0662\u0666"), std::string::npos) << written;
    EXPECT_EQ(written.find_first_of("0123456789"), std::string::npos) << written;
    const DateFormatter day("yyyy-MM-dd");
    EXPECT_EQ(day.dateFromString(day.stringFromDate(1772380800.0)), 1772380800.0);
}

}  // namespace
}  // namespace parlivo
