/*
 * Checks DateFormatter in both directions, from a date to text and back, under different zones,
 * locales and patterns. A formatter takes the device's zone when it is made and again when its
 * pattern changes, unless a zone was set on it, so the order of the calls decides the result. The
 * last test checks that the device settings also reach the defaults of ICU.
 */
#include "platform/core/DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "platform/core/DeviceSettings.h"
#include "platform/core/IcuText.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::kTestStartTime;

class DateFormatterTest : public testing::SandboxTest {};

// 2026-03-01 23:30 UTC is already 2026-03-02 07:30 in Shanghai.
constexpr double kLateUtcEvening = 1772407800.0;
// 2026-03-02 00:00 in Shanghai.
constexpr double kShanghaiMidnight = 1772380800.0;

TEST_F(DateFormatterTest, DayPatternFollowsTheDeviceTimeZoneBothWays) {
    const DateFormatter format("yyyy-MM-dd");
    EXPECT_EQ(format.stringFromDate(kLateUtcEvening), "2026-03-02");
    EXPECT_EQ(format.dateFromString("2026-03-02"), kShanghaiMidnight);

    // Same pattern, other zone: the late evening still belongs to 1 March in UTC, and midnight of
    // 2 March comes 8 hours after Shanghai's.
    DateFormatter utc("yyyy-MM-dd");
    utc.setTimeZone("UTC");
    EXPECT_EQ(utc.stringFromDate(kLateUtcEvening), "2026-03-01");
    EXPECT_EQ(utc.dateFromString("2026-03-02"), kShanghaiMidnight + 8 * 3600);
}

TEST_F(DateFormatterTest, FullDateAndTimeRoundTrips) {
    const DateFormatter format("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(format.stringFromDate(kTestStartTime), "2026-03-02 10:00:00");
    EXPECT_EQ(format.dateFromString("2026-03-02 10:00:00"), kTestStartTime);
}

TEST_F(DateFormatterTest, TextThatDoesNotMatchTheWholePatternGivesNone) {
    const DateFormatter format("yyyy-MM-dd");
    // Two of these have the right shape but name no real day, 30 February and month 13; they are
    // refused, not rolled over into the next month or year. Text left over after a full match is
    // refused too.
    for (const char* text : {"", "2026", "2026-02-30", "2026-13-01", "2026-03-02 junk", "yesterday"}) {
        EXPECT_EQ(format.dateFromString(text), std::nullopt) << text;
    }
}

TEST_F(DateFormatterTest, LocaleDecidesNamesAndDayPeriods) {
    struct Case {
        const char* locale;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"zh_CN", "EEEE ah:mm", "星期一 上午10:00"},
        {"en_US", "EEEE h:mm a", "Monday 10:00 AM"},
        {"en_US_POSIX", "EEE, dd MMM yyyy", "Mon, 02 Mar 2026"},
    };
    for (const Case& c : cases) {
        DateFormatter format(c.pattern);
        // The locale is set after the pattern and still decides the names of days and months and
        // the words for morning.
        format.setLocale(c.locale);
        EXPECT_EQ(format.stringFromDate(kTestStartTime), c.expected) << c.locale;
    }
}

TEST_F(DateFormatterTest, TakesTheDeviceSettingsWhenMadeOrChanged) {
    DateFormatter made("HH:mm");
    // The change comes after the formatter was made. 10:00 in Shanghai is 02:00 in UTC, so the
    // hour shown tells which zone is in use.
    DeviceSettings::setTimeZoneId("UTC");
    EXPECT_EQ(made.stringFromDate(kTestStartTime), "10:00") << "a formatter keeps the zone it was made in";
    EXPECT_EQ(DateFormatter("HH:mm").stringFromDate(kTestStartTime), "02:00");

    // The single H also drops the leading zero, so 02:00 becomes 2:00.
    made.setDateFormat("H:mm");
    EXPECT_EQ(made.stringFromDate(kTestStartTime), "2:00") << "a new pattern takes the device's zone again";

    // The device is still on UTC here; 11:00 is Tokyo time, nine hours ahead, and shows that the
    // new pattern did not bring the device's zone back.
    DateFormatter pinned("HH:mm");
    pinned.setTimeZone("Asia/Tokyo");
    pinned.setDateFormat("H:mm");
    EXPECT_EQ(pinned.stringFromDate(kTestStartTime), "11:00") << "a zone that was set stays";
}

TEST_F(DateFormatterTest, CopiesAreIndependent) {
    DateFormatter original("yyyy-MM-dd HH:mm");
    DateFormatter copy = original;
    // A zone held in common by the two would move the original to 02:00 as well.
    copy.setTimeZone("UTC");
    EXPECT_EQ(original.stringFromDate(kTestStartTime), "2026-03-02 10:00");
    EXPECT_EQ(copy.stringFromDate(kTestStartTime), "2026-03-02 02:00");
    EXPECT_EQ(copy.dateFormat(), "yyyy-MM-dd HH:mm");

    // Assignment takes over the zone along with the pattern, hence the 8 hours of difference.
    original = copy;
    EXPECT_EQ(original.stringFromDate(kTestStartTime), "2026-03-02 02:00");
}

TEST_F(DateFormatterTest, DefaultFormatterHasNoPattern) {
    const DateFormatter format;
    EXPECT_EQ(format.dateFormat(), "");
    // Without a pattern the text is empty; no default style steps in.
    EXPECT_EQ(format.stringFromDate(kTestStartTime), "");
}

TEST_F(DateFormatterTest, HourTemplateTellsTwelveFromTwentyFourHourLocales) {
    // The template j asks for the locale's preferred hour style, and the letter a in the resulting
    // pattern stands for the AM or PM mark. Finding it is therefore a test for a 12-hour clock.
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate("j", "zh_CN").find('a'), std::string::npos);
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate("j", "en_GB").find('a'), std::string::npos);
    EXPECT_NE(DateFormatter::dateFormatFromTemplate("j", "en_US").find('a'), std::string::npos);
}

TEST_F(DateFormatterTest, DeviceSettingsBecomeIcuDefaults) {
    DeviceSettings::setTimeZoneId("Europe/Berlin");
    DeviceSettings::setLocaleId("de_DE");
    EXPECT_EQ(DeviceSettings::timeZoneId(), "Europe/Berlin");
    EXPECT_EQ(DeviceSettings::localeId(), "de_DE");

    // Asks ICU itself, not DeviceSettings, to show that code using ICU's defaults sees the same
    // zone. createDefault hands over ownership of the zone, so it is held in a unique_ptr.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    EXPECT_EQ(toUtf8(zone->getID(id)), "Europe/Berlin");
    EXPECT_STREQ(icu::Locale::getDefault().getName(), "de_DE");
}

}  // namespace
}  // namespace parlivo
