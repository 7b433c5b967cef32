/*
 * Computes a repeatable speech-like signal and packs it as a raw recording. The samples come from
 * a formula with no randomness. They are split into bytes by hand, so the layout doesn't depend on
 * the machine's byte order, and then placed after a patterned header.
 */
#include "tests/support/speech/RawRecording.h"

#include <cmath>
#include <numbers>

namespace parlivo::testing {

std::vector<std::int16_t> readingSamples(double seconds) {
    const auto count = static_cast<std::size_t>(seconds * kRecordingSampleRate);
    std::vector<std::int16_t> samples(count, 0);
    constexpr std::size_t kPause = kRecordingSampleRate * 150 / 1000;
    std::size_t at = 0;
    for (std::size_t word = 0; at < count; ++word) {
        // Word lengths cycle through 250, 300, 350 and 400 ms, which is 4000 to 6400 samples.
        const std::size_t length = kRecordingSampleRate * (250 + 50 * (word % 4)) / 1000;
        for (std::size_t index = 0; index < length && at + index < count; ++index) {
            const double time = static_cast<double>(index) / kRecordingSampleRate;
            const double envelope = std::sin(std::numbers::pi * static_cast<double>(index) / length);
            const double phase = 2 * std::numbers::pi * 180 * time;
            const double voiced = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
            // The three tones add up to at most 1.75, so the peak stays within 15750 and fits 16
            // bits.
            samples[at + index] = static_cast<std::int16_t>(9000 * envelope * voiced);
        }
        at += length + kPause;
    }
    return samples;
}

Data pcmBytes(const std::vector<std::int16_t>& samples) {
    Data bytes;
    bytes.reserve(samples.size() * 2);
    for (const auto sample : samples) {
        // Going through unsigned makes the shift fill with zeros: -2 becomes 0xFFFE and is written
        // as FE FF.
        const auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

Data rawRecording(const std::vector<std::int16_t>& samples) {
    Data bytes(kRecordingHeaderSize);
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Since 37 is odd, the low byte passes through all 256 values before it repeats.
        bytes[index] = static_cast<std::uint8_t>(index * 37 + 11);
    }
    const auto pcm = pcmBytes(samples);
    bytes.insert(bytes.end(), pcm.begin(), pcm.end());
    return bytes;
}

}  // namespace parlivo::testing
