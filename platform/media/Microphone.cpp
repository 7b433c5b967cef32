/*
 * Hands out a recording's samples at the pace of the clock: the time since the start sets how many
 * have been heard, and taken_ counts how many of those a caller already has. startRecording resets
 * both marks, so a recording begins at the first input sample, and takeSamples moves only the
 * count on.
 */
#include "platform/media/Microphone.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"
#include "platform/media/WavReader.h"

namespace parlivo {

Microphone& Microphone::shared() {
    return *SingleInstance<Microphone>::get([] { return std::shared_ptr<Microphone>(new Microphone()); });
}

void Microphone::setInputFile(const std::string& path) {
    callLog_.record("setInputFile", {path});
    // Read before inputFile_ changes, so a WavError leaves the samples and the path matching.
    input_ = readingFromWavFile(path);
    inputFile_ = path;
}

void Microphone::clearInputFile() {
    callLog_.record("clearInputFile");
    input_.clear();
    inputFile_.clear();
}

void Microphone::startRecording() {
    callLog_.record("startRecording");
    recording_ = true;
    startedAt_ = Clock::currentMonotonicTime();
    taken_ = 0;
}

std::vector<std::int16_t> Microphone::takeSamples(std::size_t most) {
    if (!recording_) {
        return {};
    }
    // Rounded to the nearest sample: clock readings that add up steps of 50 ms are a hair off.
    const double heard = std::round((Clock::currentMonotonicTime() - startedAt_) * kReadingSampleRate);
    // After 50 ms, 800 samples are heard; with 300 taken, 500 are available. Comparing first keeps
    // the unsigned subtraction from wrapping.
    const auto available = heard > static_cast<double>(taken_) ? static_cast<std::size_t>(heard) - taken_ : 0;
    const std::size_t count = std::min(most, available);
    std::vector<std::int16_t> samples(count, 0);
    // Beyond the input's end the zeros stay as silence, and taken_ counts them too.
    if (taken_ < input_.size()) {
        const std::size_t fromInput = std::min(count, input_.size() - taken_);
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(taken_), fromInput, samples.begin());
    }
    taken_ += count;
    return samples;
}

void Microphone::stopRecording() {
    callLog_.record("stopRecording");
    recording_ = false;
}

}  // namespace parlivo
