#pragma once

#include <string>

namespace parlivo {

// The device's locale and time zone, which dates, calendars and "today" follow. The
// application takes the machine's; tests set them.
namespace DeviceSettings {
std::string timeZoneId();
void setTimeZoneId(const std::string& timeZoneId);
std::string localeId();
void setLocaleId(const std::string& localeId);
}  // namespace DeviceSettings

}  // namespace parlivo
