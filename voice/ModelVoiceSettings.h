#pragma once

#include <cstdint>

#include "platform/core/Value.h"

namespace parlivo {

// The user's voice settings, kept in the user defaults as a dictionary of four values.
struct ModelVoiceSettings {
    bool wordColor = false;            // the words of a scored sentence show their score colours
    bool autoRecord = false;           // the automatic flow starts each recording by itself
    std::int32_t recordInterval = 0;   // index of the record delay, 0 to 2
    std::int32_t contextInterval = 0;  // index of the sentence-switch delay, 0 to 2

    // Each value is read as an integer (numbers and texts alike); a switch is on when it is not
    // 0, and an index outside 0 to 2 reads as 0.
    static ModelVoiceSettings initWithDict(const Value& dict);
    // The switches as booleans, the indices as integers.
    Value toDict() const;

    // Seconds: 0.5, 1.0 or 1.5 for the indices 0, 1 and 2 (any other index counts as 0).
    float recordDelay() const;
    float contextDelay() const;

    bool operator==(const ModelVoiceSettings&) const = default;
};

}  // namespace parlivo
