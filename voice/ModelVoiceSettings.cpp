/*
 * Converts the voice settings to and from a dictionary and turns the two interval indices into
 * seconds. Both loading and the delay lookups pass through delayIndex, so an index out of range
 * gives 0.5 seconds even when it was assigned straight to the field.
 */
#include "voice/ModelVoiceSettings.h"

#include <iterator>

namespace parlivo {
namespace {

constexpr float kDelays[] = {0.5f, 1.0f, 1.5f};
constexpr std::int32_t kDelayCount = static_cast<std::int32_t>(std::size(kDelays));

// The range is checked on 64 bits before narrowing: 4294967297 cut to 32 bits first would pass as
// 1, but here it gives 0.
std::int32_t delayIndex(std::int64_t stored) {
    return stored >= 0 && stored < kDelayCount ? static_cast<std::int32_t>(stored) : 0;
}

// A missing key reads as 0, which means off for a switch and the first delay for an index.
std::int64_t storedInteger(const Value& dict, const char* key) {
    const auto found = dict.find(key);
    return found == dict.end() ? 0 : valueIntegerValue(*found);
}

}  // namespace

ModelVoiceSettings ModelVoiceSettings::initWithDict(const Value& dict) {
    ModelVoiceSettings settings;
    if (!dict.is_object()) {
        return settings;
    }
    settings.wordColor = storedInteger(dict, "WordColor") != 0;
    settings.autoRecord = storedInteger(dict, "AutoRecord") != 0;
    settings.recordInterval = delayIndex(storedInteger(dict, "AutoRecordInterval"));
    settings.contextInterval = delayIndex(storedInteger(dict, "ContextInterval"));
    return settings;
}

Value ModelVoiceSettings::toDict() const {
    return Value{{"WordColor", wordColor},
                 {"AutoRecord", autoRecord},
                 {"AutoRecordInterval", recordInterval},
                 {"ContextInterval", contextInterval}};
}

float ModelVoiceSettings::recordDelay() const {
    return kDelays[delayIndex(recordInterval)];
}

float ModelVoiceSettings::contextDelay() const {
    return kDelays[delayIndex(contextInterval)];
}

}  // namespace parlivo
