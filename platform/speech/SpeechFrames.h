#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace parlivo {

// Loudness from 0 (silence, or -60 dB of full scale and below) to 30 (full scale), two
// decibels a step, of the samples' mean power.
int soundLevel(const std::int16_t* samples, std::size_t count);
// The level from which sound counts as speech: -30 dB of full scale.
inline constexpr int kSpeechLevel = 15;

// A recording cut into frames of 20 ms, each voiced when its level reaches kSpeechLevel: what
// the evaluator listens for and scores by.
class VoicedFrames {
  public:
    static constexpr std::size_t kFrameSamples = 320;  // 20 ms at 16 kHz

    // Answers whether a frame completed by these samples is voiced.
    bool add(const std::vector<std::int16_t>& samples);
    // The samples that do not fill a frame make a last, shorter one. Answers whether it is voiced.
    bool finish();

    const std::vector<bool>& voiced() const { return voiced_; }

  private:
    bool endFrame();

    std::vector<std::int16_t> partial_;
    std::vector<bool> voiced_;
};

}  // namespace parlivo
