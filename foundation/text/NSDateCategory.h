#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Calendar.h"

namespace parlivo {

// Relative descriptions, calendar tests, fixed-length arithmetic and components of dates
// (seconds since 1970). "Now" is the clock's; calendar work is in the device's calendar, locale
// and time zone. Functions of a date take it as their first argument.
namespace NSDateCategory {

// Conversions and construction.
double timeIntervalSince1970InMilliSecond(double date);
// A value above 1.4e11 is milliseconds, anything else seconds.
double dateWithTimeIntervalInMilliSecondSince1970(double value);
std::string formattedTimeFromTimeInterval(std::int64_t value);
double dateWithDaysFromNow(std::int64_t days);
double dateWithDaysBeforeNow(std::int64_t days);
double dateTomorrow();
double dateYesterday();
double dateWithHoursFromNow(std::int64_t hours);
double dateWithHoursBeforeNow(std::int64_t hours);
double dateWithMinutesFromNow(std::int64_t minutes);
double dateWithMinutesBeforeNow(std::int64_t minutes);

// Arithmetic in fixed lengths: a day is always 86400 s, whatever the clocks do.
double dateByAddingDays(double date, std::int64_t days);
double dateBySubtractingDays(double date, std::int64_t days);
double dateByAddingHours(double date, std::int64_t hours);
double dateBySubtractingHours(double date, std::int64_t hours);
double dateByAddingMinutes(double date, std::int64_t minutes);
double dateBySubtractingMinutes(double date, std::int64_t minutes);
double dateAtStartOfDay(double date);

// Differences. The "after"/"before" counts are truncated toward zero.
// Years, months, weeks, days, hours, minutes and seconds from `other` to `date`.
DateComponents componentsWithOffsetFromDate(double date, double other);
std::int64_t minutesAfterDate(double date, double other);
std::int64_t minutesBeforeDate(double date, double other);
std::int64_t hoursAfterDate(double date, double other);
std::int64_t hoursBeforeDate(double date, double other);
std::int64_t daysAfterDate(double date, double other);
std::int64_t daysBeforeDate(double date, double other);
// Whole Gregorian calendar days from `date` to `other`.
int distanceInDaysToDate(double date, double other);

// Components.
// The hour of the date 30 minutes on.
int nearestHour(double date);
int hour(double date);
int minute(double date);
int seconds(double date);
int day(double date);
int month(double date);
int year(double date);
int week(double date);     // week of the year
int weekday(double date);  // 1 = Sunday … 7 = Saturday
int nthWeekday(double date);

// Tests.
bool isEqualToDateIgnoringTime(double date, double other);
bool isToday(double date);
bool isTomorrow(double date);
bool isYesterday(double date);
// The same week number and less than a week apart.
bool isSameWeekAsDate(double date, double other);
bool isThisWeek(double date);
bool isNextWeek(double date);
bool isLastWeek(double date);
bool isSameMonthAsDate(double date, double other);
bool isThisMonth(double date);
bool isSameYearAsDate(double date, double other);
bool isThisYear(double date);
bool isNextYear(double date);
bool isLastYear(double date);
bool isEarlierThanDate(double date, double other);
bool isLaterThanDate(double date, double other);
bool isInFuture(double date);
bool isInPast(double date);
bool isTypicallyWeekend(double date);
bool isTypicallyWorkday(double date);

// Descriptions for lists of records and messages.
// "刚刚", "5分钟前", "3小时前", "2天前", a date this year, "2年前".
std::string timeIntervalDescription(double date);
// The time today, "昨天 …" with the time, the weekday and time within a week, else date and time.
std::string minuteDescription(double date);
// "刚刚", minutes or hours ago up to six hours, then "今天 …", "昨天 …" or date and time.
std::string formattedDateDescription(double date);
// The time for today, a "yesterday" pattern for yesterday, the date otherwise; in the
// locale's 12- or 24-hour clock.
std::string formattedTime(double date);

}  // namespace NSDateCategory

}  // namespace parlivo
