#pragma once

#include <string>

namespace parlivo {

// The evaluator's error report: a code and a description for the user. Code 0 says that the
// recording held no speech (a rejected result follows); the other codes say why nothing was
// recorded (no result follows).
struct SpeechError {
    static constexpr int kNoSpeech = 0;
    static constexpr int kNoAudioPath = 1;
    static constexpr int kEmptyReference = 2;
    static constexpr int kUnwritableAudio = 3;

    int code = kNoSpeech;
    std::string description;
};

}  // namespace parlivo
