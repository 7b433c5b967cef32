/*
 * Keeps one process-wide time zone and locale behind a single mutex. Each is taken from ICU's
 * default on the first read, unless a setter came first, and then stays until it is set. The
 * setters also replace ICU's own default.
 */
#include "platform/core/DeviceSettings.h"

#include <memory>
#include <mutex>
#include <optional>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "platform/core/IcuText.h"

namespace parlivo {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> timeZoneId;
    // Tells a zone that was set from the machine's, since timeZoneId holds either one.
    bool timeZoneChosen = false;
    std::optional<std::string> localeId;
};

State& state() {
    static State instance;
    return instance;
}

// ICU takes the machine's zone from TZ or /etc/localtime and its locale from LANG.
std::string machineTimeZoneId() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    return toUtf8(zone->getID(id));
}

}  // namespace

namespace DeviceSettings {

std::string timeZoneId() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The machine's zone is asked for once and kept, so later reads give the same id.
    if (!s.timeZoneId) {
        s.timeZoneId = machineTimeZoneId();
    }
    return *s.timeZoneId;
}

// An id ICU does not know behaves as GMT, as ICU's own zones do.
void setTimeZoneId(const std::string& timeZoneId) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.timeZoneId = timeZoneId;
    s.timeZoneChosen = true;
    // ICU takes ownership of the new zone. The lock is still held, so concurrent setters can't
    // leave the stored id and ICU's default disagreeing.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
}

std::optional<std::string> chosenTimeZoneId() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A cached machine zone is not reported, even after timeZoneId has filled it in.
    return s.timeZoneChosen ? s.timeZoneId : std::nullopt;
}

std::string localeId() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.localeId) {
        s.localeId = icu::Locale::getDefault().getName();
    }
    return *s.localeId;
}

void setLocaleId(const std::string& localeId) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.localeId = localeId;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(localeId.c_str()), status);
}

}  // namespace DeviceSettings

}  // namespace parlivo
