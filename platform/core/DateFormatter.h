#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <unicode/uversion.h>

// ICU's namespace is versioned (icu is an alias), so it is forward-declared ICU's way.
U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace parlivo {

// Formats and parses dates (seconds since 1970) with the platform's patterns ("yyyy-MM-dd",
// "ah:mm", "EEEE") in the device's locale and time zone unless others are set (ICU). The
// device's settings are taken when the formatter is made and again whenever its pattern, time
// zone or locale is set. Formatting and parsing may run on several threads at once; setting
// the pattern, time zone or locale may not run beside them.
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

    // Empty when the pattern is not a valid one.
    std::string stringFromDate(double date) const;
    // None when the whole text does not match the pattern or names no real moment (parsing is
    // strict, as the platform's was: "2026-02-30" is none).
    std::optional<double> dateFromString(const std::string& text) const;

    // The locale's own pattern for a template of pattern letters ("j" gives "HH" or "h a").
    static std::string dateFormatFromTemplate(const std::string& templateText, const std::string& localeId);

  private:
    // A piece of a pattern written with numbers only: a field's letter and width, or a literal.
    struct NumericPiece {
        char letter = 0;
        int width = 0;
        std::string literal;
    };

    static std::vector<NumericPiece> numericPiecesOf(const std::string& pattern);
    void rebuild();
    // Made on first use: the first formatter a launch uses would otherwise load ICU's calendar,
    // symbol and zone data before the first screen, for a date of numbers only.
    icu::SimpleDateFormat* icuFormat() const;
    // None for a year ICU writes otherwise.
    std::optional<std::string> numericString(double date) const;

    std::string pattern_;
    std::string timeZoneId_;
    std::string localeId_;
    // The locale when the formatter was made or last set.
    std::string resolvedLocaleId_;
    // The pattern as pieces when it has numbers only ("yyyy-MM-dd HH:mm:ss") and the locale writes
    // ASCII digits: such dates are formatted here, without ICU's formatter. Empty otherwise.
    std::vector<NumericPiece> numericPieces_;
    // The zone numbers are read in; none: the machine's own.
    std::optional<std::string> numericZoneId_;
    // ICU's formatters keep working state while they format and parse.
    mutable std::mutex mutex_;
    mutable std::unique_ptr<icu::SimpleDateFormat> format_;
    mutable bool formatMade_ = false;
};

}  // namespace parlivo
