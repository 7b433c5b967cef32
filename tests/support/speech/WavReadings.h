#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Data.h"

// Readings for the microphone: 16-bit PCM WAV files built from tone bursts (a triangle wave of
// 440 Hz, computed in integers so every machine writes the same bytes) and silence.
namespace parlivo::testing {

struct ReadingShape {
    int sampleRate = 16000;
    int channels = 1;  // a stereo reading has the same sample on both channels
    int amplitude = 8000;
};

// The pieces of a reading, at the shape's rate.
std::vector<std::int16_t> toneSamples(double seconds, const ReadingShape& shape = {});
std::vector<std::int16_t> silenceSamples(double seconds, const ReadingShape& shape = {});
// Samples (one channel) as a WAV file of the shape's rate and channels.
Data wavFile(const std::vector<std::int16_t>& samples, const ReadingShape& shape = {});

// The timing of a word-by-word reading: 0.3 s of silence, then for each word a burst of
// kBurstPerLetter seconds per letter, kGapBetweenWords apart. The file ends with the last burst;
// the microphone hears silence after it.
inline constexpr double kLeadingSilence = 0.3;
inline constexpr double kBurstPerLetter = 0.06;
inline constexpr double kGapBetweenWords = 0.06;

// A burst per word.
Data wordsReading(const std::vector<std::string>& words, const ReadingShape& shape = {});
// The same words, too quiet to count as speech (about -40 dB of full scale).
Data tooQuietReading(const std::vector<std::string>& words);
// Nothing but silence.
Data silentReading(double seconds);
// Speech without a pause long enough to end it: bursts of 0.4 s, 0.1 s apart, for `seconds`,
// so a recording sends a volume report every 100 ms for as long (over 84 in 8.5 s).
Data longReading(double seconds);

// The reading kept in the repository for `parlivo --mic` (testdata/mic/reading.wav), written by
// write_mic_reading: "Good morning, Miss Li" read word by word.
Data micReading();
std::string micReadingRepositoryPath();

}  // namespace parlivo::testing
