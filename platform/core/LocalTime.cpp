/*
 * Breaks a moment in seconds since 1970 into calendar and clock fields. For a named zone, ICU
 * supplies the offset, which is added to the moment, and the sum is split by plain day arithmetic.
 * For the machine's zone, the C library does the whole conversion.
 */
#include "platform/core/LocalTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include <unicode/timezone.h>

namespace parlivo {

namespace {

// Seconds to add to a moment to read it on the clock face of the zone.
double offsetInZone(const std::string& timeZoneId, double secondsSince1970) {
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds, and false says the moment is UTC, not wall time. Shanghai's
    // 28800000 ms comes back as 28800 seconds; a failure gives offset 0.
    zone->getOffset(secondsSince1970 * 1000.0, false, raw, daylight, status);
    return U_FAILURE(status) ? 0 : (raw + daylight) / 1000.0;
}

LocalDateTime fieldsOfWallClock(double wallSeconds) {
    using namespace std::chrono;
    const auto whole = static_cast<long long>(std::floor(wallSeconds));
    // Rounding down keeps moments before 1970 right: -1 falls on day -1, 1969-12-31, and leaves -1
    // + 86400 = 86399 seconds, 23:59:59.
    const sys_days day{days{static_cast<int>(std::floor(whole / 86400.0))}};
    const year_month_day date{day};
    const long long inDay = whole - static_cast<long long>(day.time_since_epoch().count()) * 86400;
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

}  // namespace

LocalDateTime localDateTimeInZone(const std::string& timeZoneId, double secondsSince1970) {
    return fieldsOfWallClock(secondsSince1970 + offsetInZone(timeZoneId, secondsSince1970));
}

LocalDateTime machineLocalDateTime(double secondsSince1970) {
    const auto moment = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm fields{};
    localtime_r(&moment, &fields);
    // The C library counts years from 1900 and months from 0.
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

}  // namespace parlivo
