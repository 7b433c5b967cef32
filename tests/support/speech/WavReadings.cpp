/*
 * Builds spoken-looking readings in two stages: sample lists are joined from tone bursts and
 * silence, then wrapped once in a WAV header. The samples stay mono until the file is written,
 * where each one is repeated per channel. The shape given to the pieces must also be the one given
 * to the file, or the rate in the header won't match the samples.
 */
#include "tests/support/speech/WavReadings.h"

#include <cmath>
#include <cstddef>
#include <filesystem>

#include "platform/media/LittleEndian.h"

namespace parlivo::testing {
namespace {

constexpr std::int64_t kToneHertz = 440;

std::size_t sampleCount(double seconds, const ReadingShape& shape) {
    // Rounded, not cut, so a product that lands just under a whole number doesn't lose a sample.
    return static_cast<std::size_t>(std::llround(seconds * shape.sampleRate));
}

void append(std::vector<std::int16_t>& samples, const std::vector<std::int16_t>& more) {
    samples.insert(samples.end(), more.begin(), more.end());
}

}  // namespace

std::vector<std::int16_t> toneSamples(double seconds, const ReadingShape& shape) {
    const std::int64_t rate = shape.sampleRate;
    const std::int64_t amplitude = shape.amplitude;
    std::vector<std::int16_t> samples(sampleCount(seconds, shape));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Where the sample falls in its period, scaled to 0 .. rate: up the first half, down the second.
        const std::int64_t at = static_cast<std::int64_t>(i) * kToneHertz % rate;
        // At rate 16000 and amplitude 8000 the value is -8000 at 0, 0 at 4000 and 8000 at 8000,
        // where both branches meet.
        const std::int64_t value = at < rate / 2 ? -amplitude + 4 * amplitude * at / rate
                                                 : 3 * amplitude - 4 * amplitude * at / rate;
        samples[i] = static_cast<std::int16_t>(value);
    }
    return samples;
}

std::vector<std::int16_t> silenceSamples(double seconds, const ReadingShape& shape) {
    return std::vector<std::int16_t>(sampleCount(seconds, shape), 0);
}

Data wavFile(const std::vector<std::int16_t>& samples, const ReadingShape& shape) {
    namespace le = little_endian;
    const auto channels = static_cast<std::uint16_t>(shape.channels);
    const auto rate = static_cast<std::uint32_t>(shape.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * channels * 2);
    std::string bytes = "RIFF";
    // The size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
    // chunk's head, then the samples.
    le::append32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    le::append32(bytes, 16);
    le::append16(bytes, 1);  // PCM
    le::append16(bytes, channels);
    le::append32(bytes, rate);
    // Bytes per second; the next two fields are bytes per frame and bits per sample.
    le::append32(bytes, rate * channels * 2);
    le::append16(bytes, static_cast<std::uint16_t>(channels * 2));
    le::append16(bytes, 16);
    bytes += "data";
    le::append32(bytes, dataBytes);
    for (const auto sample : samples) {
        for (int channel = 0; channel < channels; ++channel) {
            le::append16(bytes, static_cast<std::uint16_t>(sample));
        }
    }
    return Data(bytes.begin(), bytes.end());
}

Data wordsReading(const std::vector<std::string>& words, const ReadingShape& shape) {
    auto samples = silenceSamples(kLeadingSilence, shape);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            append(samples, silenceSamples(kGapBetweenWords, shape));
        }
        // The length is taken in bytes, so a letter outside ASCII in UTF-8 counts more than once.
        append(samples, toneSamples(kBurstPerLetter * static_cast<double>(words[i].size()), shape));
    }
    return wavFile(samples, shape);
}

Data tooQuietReading(const std::vector<std::string>& words) {
    return wordsReading(words, {.amplitude = 300});
}

Data silentReading(double seconds) {
    return wavFile(silenceSamples(seconds));
}

Data longReading(double seconds) {
    std::vector<std::int16_t> samples;
    // Whole rounds of 0.5 s may overshoot: for 0.7 s two rounds make 1 s, and the resize below
    // cuts the rest.
    while (samples.size() < sampleCount(seconds, {})) {
        append(samples, toneSamples(0.4));
        append(samples, silenceSamples(0.1));
    }
    samples.resize(sampleCount(seconds, {}));
    return wavFile(samples);
}

Data micReading() {
    // Seventeen letters give 1.02 s of bursts, which with 0.3 s of lead and three gaps comes to
    // 1.5 s.
    return wordsReading({"Good", "morning", "Miss", "Li"});
}

std::string micReadingRepositoryPath() {
    return (std::filesystem::path(PARLIVO_SOURCE_DIR) / "testdata" / "mic" / "reading.wav").string();
}

}  // namespace parlivo::testing
