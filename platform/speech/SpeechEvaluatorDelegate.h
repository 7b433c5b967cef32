#pragma once

#include "platform/core/Data.h"
#include "platform/speech/SpeechError.h"

namespace parlivo {

// The speech evaluator's reports, on the main loop, in this order: volume reports (the begin of
// speech before the first loud one), the end of speech, the error report, the result; or only
// the cancel report. Every report does nothing unless overridden.
class SpeechEvaluatorDelegate {
  public:
    virtual ~SpeechEvaluatorDelegate() = default;

    // Each 100 ms of the recording: its loudness from 0 to 30 and its samples (16-bit
    // little-endian, mono, 16 kHz).
    virtual void onVolumeChanged_buffer(int /*volume*/, const Data& /*buffer*/) {}
    virtual void onBeginOfSpeech() {}
    virtual void onEndOfSpeech() {}
    virtual void onCancel() {}
    // None after a reading with speech; code 0 when the recording held none; another code when
    // nothing was recorded.
    virtual void onError(const SpeechError* /*error*/) {}
    // The result XML in the result encoding.
    virtual void onResults_isLast(const Data& /*results*/, bool /*isLast*/) {}
};

}  // namespace parlivo
