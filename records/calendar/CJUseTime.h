#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Calendar.h"
#include "platform/core/DateFormatter.h"

namespace parlivo {

// The date picker's calendar service: "yyyy-MM-dd" texts to dates and back, the month
// questions the month grid asks, and the Chinese lunar name of a day. Everything is read in
// GMT, so a text always names the same day whatever the device's time zone. Dates are seconds
// since 1970; a date made from a text is midnight GMT of that day.
class CJUseTime {
  public:
    // The one instance, made on the first call; nothing else can make one (the constructor
    // asks for a token only this class holds).
    static std::shared_ptr<CJUseTime> sharedInstance();

    // None unless the whole text is a real day: four-digit year, one- or two-digit month and day.
    std::optional<double> strToDate(const std::string& text);
    std::string dataToString(double date);

    int timeNumberOfDaysInDate(double date);
    // 0 for a text that is not a date.
    int timeNumberOfDaysInString(const std::string& text);
    // Weekday index: 0 = Sunday … 6 = Saturday.
    int getDateInfo(double date);
    // -1 for a text that is not a date.
    int timeMonthWeekDayOfFirstDay(const std::string& text);
    // Sunday-first week rows of the month that begins on the given day; 0 for a text that is
    // not a date.
    int timeFewWeekInMonth(const std::string& text);

    // "丙申猴年 正月初一 星期一"; a leap month carries the plain month name.
    std::string timeChineseCalendarWithDate(double date);
    // Empty for a text that is not a date.
    std::string timeChineseCalendarWithString(const std::string& text);
    // The lunar day name ("初一" … "三十").
    std::string getChineseWeekDaysWithDate(double date);
    std::string timeChineseDaysWithDate(const std::string& text);

    const Calendar& gregorianCalendar();
    const Calendar& chineseCalendar();
    DateFormatter& formatter();
    const std::vector<std::string>& chineseYears();
    const std::vector<std::string>& chineseMonths();
    const std::vector<std::string>& chineseDays();
    const std::vector<std::string>& chineseWeekDays();

  private:
    struct Token {};

  public:
    explicit CJUseTime(Token) {}

  private:
    // The lunar day of the date, with a day read as 0 taken as the 30th.
    const std::string& lunarDayName(int day);

    std::optional<Calendar> gregorianCalendar_;
    std::optional<Calendar> chineseCalendar_;
    std::unique_ptr<DateFormatter> formatter_;
    std::vector<std::string> chineseYears_;
    std::vector<std::string> chineseMonths_;
    std::vector<std::string> chineseDays_;
    std::vector<std::string> chineseWeekDays_;
};

}  // namespace parlivo
