#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"

namespace parlivo {

// The device's microphone. It hears the WAV file that a test or `parlivo --mic FILE` names,
// else silence: each recording hears the file from its start, then silence once it has ended.
// Samples are 16-bit mono at 16 kHz (kReadingSampleRate) and flow with the clock: a recording
// has heard a sample once the clock's monotonic reading has passed the sample's time. Main
// thread only.
class Microphone {
  public:
    static Microphone& shared();

    // Hears this WAV file (16-bit PCM, mono or stereo, any common rate) from the next recording
    // on. A file that cannot be heard is refused with WavError giving its reason; the input
    // then stays as it was.
    void setInputFile(const std::string& path);
    // Hears silence from the next recording on.
    void clearInputFile();
    // Empty while the microphone hears silence.
    const std::string& inputFile() const { return inputFile_; }

    // A recording starts now, from the start of the input; a running one starts over.
    void startRecording();
    // Up to `most` of the samples heard since the recording started and not taken yet; fewer,
    // maybe none, when the clock has not got that far. None while not recording.
    std::vector<std::int16_t> takeSamples(std::size_t most);
    void stopRecording();
    bool isRecording() const { return recording_; }

    const CallLog& callLog() const { return callLog_; }

  private:
    Microphone() = default;

    std::string inputFile_;
    std::vector<std::int16_t> input_;
    bool recording_ = false;
    double startedAt_ = 0;   // the clock's monotonic reading at the start of the recording
    std::size_t taken_ = 0;  // samples handed out since then
    CallLog callLog_{"Microphone"};
};

}  // namespace parlivo
