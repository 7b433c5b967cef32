#pragma once

#include <optional>
#include <string>

namespace parlivo {

// The device's locale and time zone, which dates, calendars and "today" follow. The
// application takes the machine's (TZ, LANG); tests set them. Setting one also makes it ICU's
// default, so every formatter and calendar made afterwards follows it.
namespace DeviceSettings {
std::string timeZoneId();
void setTimeZoneId(const std::string& timeZoneId);
// The zone setTimeZoneId gave; none while the device keeps the machine's own.
std::optional<std::string> chosenTimeZoneId();
std::string localeId();
void setLocaleId(const std::string& localeId);
}  // namespace DeviceSettings

}  // namespace parlivo
