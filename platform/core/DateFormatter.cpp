#include "platform/core/DateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/core/DeviceSettings.h"
#include "platform/core/IcuText.h"

namespace parlivo {

DateFormatter::DateFormatter() : DateFormatter(std::string()) {}

DateFormatter::DateFormatter(const std::string& pattern) : pattern_(pattern) {
    rebuild();
}

DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other) {
    *this = other;
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) {
        std::scoped_lock lock(mutex_, other.mutex_);
        pattern_ = other.pattern_;
        timeZoneId_ = other.timeZoneId_;
        localeId_ = other.localeId_;
        format_.reset(other.format_ ? other.format_->clone() : nullptr);
    }
    return *this;
}

void DateFormatter::setDateFormat(const std::string& pattern) {
    pattern_ = pattern;
    rebuild();
}

void DateFormatter::setTimeZone(const std::string& timeZoneId) {
    timeZoneId_ = timeZoneId;
    rebuild();
}

void DateFormatter::setLocale(const std::string& localeId) {
    localeId_ = localeId;
    rebuild();
}

void DateFormatter::rebuild() {
    const std::string localeId = localeId_.empty() ? DeviceSettings::localeId() : localeId_;
    const std::string timeZoneId = timeZoneId_.empty() ? DeviceSettings::timeZoneId() : timeZoneId_;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                          icu::Locale(localeId.c_str()), status);
    if (U_FAILURE(status)) {
        format.reset();
    } else {
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
        format->setLenient(false);
    }
    std::lock_guard lock(mutex_);
    format_ = std::move(format);
}

std::string DateFormatter::stringFromDate(double date) const {
    std::lock_guard lock(mutex_);
    if (!format_) {
        return {};
    }
    icu::UnicodeString result;
    return toUtf8(format_->format(date * 1000.0, result));
}

std::optional<double> DateFormatter::dateFromString(const std::string& text) const {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    std::lock_guard lock(mutex_);
    if (!format_) {
        return std::nullopt;
    }
    icu::ParsePosition position(0);
    const UDate date = format_->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return date / 1000.0;
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& templateText,
                                                  const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(localeId.c_str()), status));
    if (U_FAILURE(status)) {
        return {};
    }
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(templateText), status);
    return U_FAILURE(status) ? std::string() : toUtf8(pattern);
}

}  // namespace parlivo
