/*
 * Turns 16-bit samples into a loudness level, and a stream of them into voiced or quiet frames.
 * Samples gather in partial_ until a frame is full, and endFrame then judges it with soundLevel.
 */
#include "platform/speech/SpeechFrames.h"

#include <algorithm>
#include <cmath>

namespace parlivo {

int soundLevel(const std::int16_t* samples, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    double power = 0;
    for (std::size_t i = 0; i < count; ++i) {
        power += static_cast<double>(samples[i]) * samples[i];
    }
    power /= static_cast<double>(count);
    // Keeps silence away from log10(0), whose minus infinity has no int value.
    if (power < 1) {
        return 0;
    }
    const double decibels = 10 * std::log10(power / (32768.0 * 32768.0));
    // Constant samples of 16384 give about -6.02 dB, so 26.99 floors to 26.
    return std::clamp(static_cast<int>(std::floor((decibels + 60) / 2)), 0, 30);
}

bool VoicedFrames::add(const std::vector<std::int16_t>& samples) {
    bool voiced = false;
    for (const auto sample : samples) {
        partial_.push_back(sample);
        if (partial_.size() == kFrameSamples) {
            // endFrame() stands first so that || can't skip it once a frame was voiced.
            voiced = endFrame() || voiced;
        }
    }
    return voiced;
}

bool VoicedFrames::finish() {
    return !partial_.empty() && endFrame();
}

bool VoicedFrames::endFrame() {
    const bool voiced = soundLevel(partial_.data(), partial_.size()) >= kSpeechLevel;
    voiced_.push_back(voiced);
    partial_.clear();
    return voiced;
}

}  // namespace parlivo
