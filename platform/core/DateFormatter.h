#pragma once

#include <memory>
#include <optional>
#include <string>

namespace icu {
class SimpleDateFormat;
}

namespace parlivo {

// Formats and parses dates (seconds since 1970) with the platform's patterns ("yyyy-MM-dd",
// "ah:mm", "EEEE") in the device's locale and time zone unless others are set (ICU).
class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(const std::string& pattern);
    ~DateFormatter();
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);

    const std::string& dateFormat() const { return pattern_; }
    void setDateFormat(const std::string& pattern);
    // An ICU/Olson time zone id ("Asia/Shanghai", "UTC"); the device's by default.
    void setTimeZone(const std::string& timeZoneId);
    // A locale id ("zh_CN", "en_US_POSIX"); the device's by default.
    void setLocale(const std::string& localeId);

    std::string stringFromDate(double date) const;
    // None when the text does not match the pattern.
    std::optional<double> dateFromString(const std::string& text) const;

private:
    void rebuild();
    std::string pattern_;
    std::string timeZoneId_;
    std::string localeId_;
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

}  // namespace parlivo
