#pragma once

#include <string>

namespace parlivo {

// A moment as the device's clock face shows it.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// The moment in an ICU/Olson zone ("Asia/Shanghai"; an unknown id reads as GMT, as ICU's zones do).
LocalDateTime localDateTimeInZone(const std::string& timeZoneId, double secondsSince1970);
// The moment in the machine's own zone as the C library reads it from TZ or /etc/localtime,
// where ICU reads it too, without loading any of ICU's data.
LocalDateTime machineLocalDateTime(double secondsSince1970);

}  // namespace parlivo
