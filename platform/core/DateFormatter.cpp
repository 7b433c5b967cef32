/*
 * Writes dates in one of two ways: patterns made of plain number fields are filled in directly
 * from local date fields, and the rest go through an ICU formatter. Constructors and setters end
 * in rebuild, which resolves the locale and zone, splits the pattern into pieces and drops the old
 * ICU formatter. Formatting tries the pieces first, while parsing goes straight to ICU. The mutex
 * covers the resolved values and the ICU formatter, which is made on first use inside const
 * methods.
 */
#include "platform/core/DateFormatter.h"

#include <cstdio>

#include <unicode/dtptngen.h>
#include <unicode/numsys.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/core/DeviceSettings.h"
#include "platform/core/IcuText.h"
#include "platform/core/LocalTime.h"

namespace parlivo {

namespace {

// A failed lookup counts as no, so the pattern goes to ICU, which picks the digits itself.
bool writesAsciiDigits(const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberingSystem> numbers(
        icu::NumberingSystem::createInstance(icu::Locale(localeId.c_str()), status));
    return U_SUCCESS(status) && numbers && std::string(numbers->getName()) == "latn";
}

// ICU reserves all ASCII letters in a pattern for fields, so an unquoted letter can't be taken as
// literal text.
bool isPatternLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

DateFormatter::DateFormatter() : DateFormatter(std::string()) {}

DateFormatter::DateFormatter(const std::string& pattern) : pattern_(pattern) {
    rebuild();
}

DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other) {
    *this = other;
}

// Both mutexes are taken together, so two threads assigning in opposite directions can't deadlock.
// The resolved locale and zone are copied as they stand, not read again from the device.
DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) {
        std::scoped_lock lock(mutex_, other.mutex_);
        pattern_ = other.pattern_;
        timeZoneId_ = other.timeZoneId_;
        localeId_ = other.localeId_;
        resolvedLocaleId_ = other.resolvedLocaleId_;
        numericPieces_ = other.numericPieces_;
        numericZoneId_ = other.numericZoneId_;
        // A clone, because ICU formatters change while they work and each object guards only its
        // own with its mutex. formatMade_ goes along, so a pattern that already failed isn't tried
        // again by the copy.
        format_.reset(other.format_ ? other.format_->clone() : nullptr);
        formatMade_ = other.formatMade_;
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

// Splits "yyyy-MM-dd" into y of width 4, "-", M of width 2, "-" and d of width 2. One unsupported
// part makes the whole result empty, which leaves the entire pattern to ICU.
std::vector<DateFormatter::NumericPiece> DateFormatter::numericPiecesOf(const std::string& pattern) {
    std::vector<NumericPiece> pieces;
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (!isPatternLetter(c)) {
            // A quote starts quoted text, and bytes beyond ASCII are left to ICU.
            if (c == '\'' || static_cast<unsigned char>(c) >= 0x80) {
                return {};
            }
            // Letter 0 marks a literal, and neighbouring literal characters share one piece.
            if (pieces.empty() || pieces.back().letter != 0) {
                pieces.push_back({});
            }
            pieces.back().literal += c;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < pattern.size() && pattern[end] == c) {
            ++end;
        }
        const int width = static_cast<int>(end - at);
        // Other widths mean something else to ICU: "yy" is a two-digit year and "MMM" a month
        // name.
        const bool known = (c == 'y' && width == 4) ||
                           (std::string_view("MdHms").find(c) != std::string_view::npos && width <= 2);
        if (!known) {
            return {};
        }
        pieces.push_back({c, width, {}});
        at = end;
    }
    return pieces;
}

void DateFormatter::rebuild() {
    auto pieces = numericPiecesOf(pattern_);
    std::string localeId = localeId_.empty() ? DeviceSettings::localeId() : localeId_;
    // The numbering system is looked up only when there are pieces that depend on it.
    if (!pieces.empty() && !writesAsciiDigits(localeId)) {
        pieces.clear();
    }
    // The formatter's own zone wins over one set for the device; with neither, none is stored and
    // the machine's zone applies.
    auto zone =
        timeZoneId_.empty() ? DeviceSettings::chosenTimeZoneId() : std::optional<std::string>(timeZoneId_);
    std::lock_guard lock(mutex_);
    resolvedLocaleId_ = std::move(localeId);
    numericPieces_ = std::move(pieces);
    numericZoneId_ = std::move(zone);
    format_.reset();
    // Lets the next use try again, even if the previous pattern was invalid.
    formatMade_ = false;
}

// The caller must hold mutex_, since this fills in mutable members, and may use the pointer only
// while holding it.
icu::SimpleDateFormat* DateFormatter::icuFormat() const {
    if (formatMade_) {
        return format_.get();
    }
    // Set before the attempt, so an invalid pattern fails once and then answers null until the
    // next rebuild.
    formatMade_ = true;
    const std::string timeZoneId = numericZoneId_ ? *numericZoneId_ : DeviceSettings::timeZoneId();
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                          icu::Locale(resolvedLocaleId_.c_str()), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The format takes ownership of the zone.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
    format->setLenient(false);
    format_ = std::move(format);
    return format_.get();
}

std::optional<std::string> DateFormatter::numericString(double date) const {
    const LocalDateTime local =
        numericZoneId_ ? localDateTimeInZone(*numericZoneId_, date) : machineLocalDateTime(date);
    // ICU writes years outside these as eras do.
    if (local.year < 1 || local.year > 9999) {
        return std::nullopt;
    }
    std::string text;
    for (const NumericPiece& piece : numericPieces_) {
        if (piece.letter == 0) {
            text += piece.literal;
            continue;
        }
        // numericPiecesOf lets through only y, M, d, H, m and s, so what remains at the end is the
        // seconds.
        const int value = piece.letter == 'y'   ? local.year
                          : piece.letter == 'M' ? local.month
                          : piece.letter == 'd' ? local.day
                          : piece.letter == 'H' ? local.hour
                          : piece.letter == 'm' ? local.minute
                                                : local.second;
        char digits[8];
        // The width is a minimum: 7 gives "07" for "MM" and "7" for "M", while 12 gives "12" for
        // both. With years held to 9999, four digits and the terminator fit the buffer.
        std::snprintf(digits, sizeof digits, "%0*d", piece.width, value);
        text += digits;
    }
    return text;
}

std::string DateFormatter::stringFromDate(double date) const {
    std::lock_guard lock(mutex_);
    if (!numericPieces_.empty()) {
        // None here means a year outside 1 to 9999, which falls through to ICU.
        if (auto text = numericString(date)) {
            return *text;
        }
    }
    icu::SimpleDateFormat* format = icuFormat();
    if (!format) {
        return {};
    }
    icu::UnicodeString result;
    // ICU counts dates in milliseconds, so 1.5 seconds is passed as 1500.
    return toUtf8(format->format(date * 1000.0, result));
}

std::optional<double> DateFormatter::dateFromString(const std::string& text) const {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    std::lock_guard lock(mutex_);
    icu::SimpleDateFormat* format = icuFormat();
    if (!format) {
        return std::nullopt;
    }
    icu::ParsePosition position(0);
    const UDate date = format->parse(input, position);
    // ICU is content with a matching prefix, so the end position is checked too: "2026-02-03x"
    // against "yyyy-MM-dd" stops at 10 of 11 and is refused. Empty text stops at 0 and is refused
    // as well.
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return date / 1000.0;
}

// Uses no formatter state and builds a new generator on each call; a failure at either step gives
// an empty string.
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
