/*
 * Wraps ICU calendars behind dates counted in seconds, while ICU counts in milliseconds. The
 * factories configure one ICU calendar, which then serves as a template: methods that set a date
 * or fields work on a clone of it. That is what lets const methods share one object across
 * threads. Breaking a date into fields, building one from fields and counting differences all
 * convert units at the edges.
 */
#include "platform/core/Calendar.h"

#include <stdexcept>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "platform/core/DeviceSettings.h"

namespace parlivo {

namespace {

// The calendar keyword overrides the locale's usual calendar system, while the locale still
// supplies its week rules. Any ICU failure is thrown here, so a constructed Calendar holds a
// non-null pointer.
std::unique_ptr<icu::Calendar> makeCalendar(const char* type, const std::string& timeZoneId,
                                            const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(localeId.c_str());
    locale.setKeywordValue("calendar", type, status);
    // createInstance takes ownership of the zone, so it must not be deleted here. ICU answers an
    // unknown id with a zone that behaves as GMT, not with null.
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId));
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, locale, status));
    if (U_FAILURE(status) || !calendar) {
        throw std::runtime_error(std::string("cannot make a calendar: ") + u_errorName(status));
    }
    // A day starts at its first moment: the earlier of a repeated midnight, the first valid
    // time after a skipped one.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

struct DifferenceField {
    Calendar::Unit unit;
    UCalendarDateFields field;
    // Points to the member of DateComponents that receives the count, so one loop can fill them
    // all.
    int DateComponents::*component;
};

// Largest first: each field counts what the ones before it left.
constexpr DifferenceField kDifferenceFields[] = {
    {Calendar::Year, UCAL_YEAR, &DateComponents::year},
    {Calendar::Month, UCAL_MONTH, &DateComponents::month},
    {Calendar::Week, UCAL_WEEK_OF_YEAR, &DateComponents::weekOfYear},
    {Calendar::Day, UCAL_DATE, &DateComponents::day},
    {Calendar::Hour, UCAL_HOUR_OF_DAY, &DateComponents::hour},
    {Calendar::Minute, UCAL_MINUTE, &DateComponents::minute},
    {Calendar::Second, UCAL_SECOND, &DateComponents::second},
};

}  // namespace

Calendar Calendar::current() {
    return gregorian();
}

Calendar Calendar::gregorian() {
    return gregorian(DeviceSettings::timeZoneId(), DeviceSettings::localeId());
}

Calendar Calendar::chinese() {
    return chinese(DeviceSettings::timeZoneId(), DeviceSettings::localeId());
}

Calendar Calendar::gregorian(const std::string& timeZoneId, const std::string& localeId) {
    return Calendar(makeCalendar("gregorian", timeZoneId, localeId));
}

Calendar Calendar::chinese(const std::string& timeZoneId, const std::string& localeId) {
    return Calendar(makeCalendar("chinese", timeZoneId, localeId));
}

Calendar::Calendar(std::unique_ptr<icu::Calendar> calendar) : calendar_(std::move(calendar)) {}

// A copy clones the ICU object, so two Calendars never share mutable state.
Calendar::Calendar(const Calendar& other) : calendar_(other.calendar_->clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        calendar_.reset(other.calendar_->clone());
    }
    return *this;
}

Calendar::~Calendar() = default;

std::unique_ptr<icu::Calendar> Calendar::at(double date) const {
    std::unique_ptr<icu::Calendar> calendar(calendar_->clone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date * 1000.0, status);
    return calendar;
}

DateComponents Calendar::components(double date) const {
    const auto calendar = at(date);
    UErrorCode status = U_ZERO_ERROR;
    DateComponents result;
    result.era = calendar->get(UCAL_ERA, status);
    result.year = calendar->get(UCAL_YEAR, status);
    // ICU numbers months from 0, so January comes back as 0 and is reported as 1.
    result.month = calendar->get(UCAL_MONTH, status) + 1;
    result.isLeapMonth = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    result.day = calendar->get(UCAL_DATE, status);
    result.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    result.minute = calendar->get(UCAL_MINUTE, status);
    result.second = calendar->get(UCAL_SECOND, status);
    result.weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
    result.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    result.weekdayOrdinal = calendar->get(UCAL_DAY_OF_WEEK_IN_MONTH, status);
    return result;
}

std::optional<double> Calendar::dateFromComponents(const DateComponents& components) const {
    std::unique_ptr<icu::Calendar> calendar(calendar_->clone());
    // Clearing removes the current time that the clone carries; otherwise unset components would
    // take their values from it.
    calendar->clear();
    const auto setIfDefined = [&](UCalendarDateFields field, int value, int offset = 0) {
        if (value != kUndefinedComponent) {
            calendar->set(field, value + offset);
        }
    };
    setIfDefined(UCAL_ERA, components.era);
    setIfDefined(UCAL_YEAR, components.year);
    // The offset turns month 1 into ICU's 0. Month 13 becomes 12, which ICU's lenient mode rolls
    // over to January of the next year.
    setIfDefined(UCAL_MONTH, components.month, -1);
    if (components.isLeapMonth) {
        calendar->set(UCAL_IS_LEAP_MONTH, 1);
    }
    setIfDefined(UCAL_DATE, components.day);
    setIfDefined(UCAL_HOUR_OF_DAY, components.hour);
    setIfDefined(UCAL_MINUTE, components.minute);
    setIfDefined(UCAL_SECOND, components.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return date / 1000.0;
}

double Calendar::startOfDay(double date) const {
    const auto calendar = at(date);
    // Milliseconds are cleared too, or a date with a fraction of a second would give a start
    // slightly after midnight.
    for (const UCalendarDateFields field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) {
        calendar->set(field, 0);
    }
    UErrorCode status = U_ZERO_ERROR;
    return calendar->getTime(status) / 1000.0;
}

// fieldDifference moves the calendar forward by what it counted, so each unit starts where the
// larger one stopped. For 10 days with Week and Day, it counts 1 week, moves 7 days on, then
// counts 3 days. A unit not asked for is skipped without moving, so with Day alone the answer is
// 10.
DateComponents Calendar::difference(double from, double to, unsigned units) const {
    const auto calendar = at(from);
    UErrorCode status = U_ZERO_ERROR;
    DateComponents result;
    for (const DifferenceField& field : kDifferenceFields) {
        if (units & field.unit) {
            result.*field.component = calendar->fieldDifference(to * 1000.0, field.field, status);
        }
    }
    return result;
}

int Calendar::firstWeekday() const {
    UErrorCode status = U_ZERO_ERROR;
    return calendar_->getFirstDayOfWeek(status);
}

DayRange Calendar::rangeOfDaysInMonth(double date) const {
    const auto calendar = at(date);
    UErrorCode status = U_ZERO_ERROR;
    const int first = calendar->getActualMinimum(UCAL_DATE, status);
    const int last = calendar->getActualMaximum(UCAL_DATE, status);
    // Both ends are included, hence the added one: February 2024 runs from 1 to 29 and gives a
    // count of 29.
    return {first, last - first + 1};
}

}  // namespace parlivo
