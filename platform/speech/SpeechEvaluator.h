#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Data.h"
#include "platform/speech/SpeechError.h"
#include "platform/speech/SpeechEvaluatorDelegate.h"

namespace parlivo {

class Timer;

// What an evaluation answers when a test scripts it, in place of what the microphone hears and
// the scorer makes of it. The recording runs as usual (the microphone's samples go to the file)
// for as long as the script has volumes, or until it is stopped.
struct SpeechEvaluatorScript {
    // One volume report each 100 ms; the first of kSpeechLevel or more is preceded by the begin
    // of speech.
    std::vector<int> volumes;
    // The error report: none for a report without an error object.
    std::optional<SpeechError> error;
    // The result XML, sent in the result encoding; none for no result.
    std::optional<std::string> result;
};

// The shared read-aloud evaluator, offline. Its parameters are set once at start-up and read
// by every evaluation; each setting is kept until it is set again.
//
// startListening records what the microphone hears into the file named by the audio-path
// parameter inside the speech engine's work folder (its log folder): a 4096-byte header and
// 16-bit mono samples at 16 kHz (RecordingFile). The delegate hears, on the main loop and never
// inside the call that caused it, by the clock: a volume report for every 100 ms recorded; the
// begin of speech at the first loud one; the end of speech on stopListening, after "vad_eos" ms
// of quiet after speech or "vad_bos" ms without speech; then the error report and, unless its
// code is non-zero, the result. After speech the error report carries no error and the result is
// scored (ReadingScorer); without speech it carries code 0 and the result is rejected; when
// nothing can be recorded (no audio path, a reference without words, a file that cannot be
// written) it carries that code and no result follows. cancel ends an evaluation with only the
// cancel report; a new start replaces a running evaluation, which reports nothing more. The
// delegate may call any operation from inside a report. Main thread only, but for the
// parameters.
class SpeechEvaluator : public std::enable_shared_from_this<SpeechEvaluator> {
  public:
    // The parameter keys the application sets.
    static constexpr const char* kVadBos = "vad_bos";
    static constexpr const char* kVadEos = "vad_eos";
    static constexpr const char* kCategory = "category";
    static constexpr const char* kLanguage = "language";
    static constexpr const char* kResultLevel = "result_level";
    static constexpr const char* kSpeechTimeout = "speech_timeout";
    static constexpr const char* kSampleRate = "sample_rate";
    static constexpr const char* kTextEncoding = "text_encoding";
    static constexpr const char* kResultType = "result_type";
    static constexpr const char* kAudioPath = "audio_path";
    static constexpr const char* kResultEncoding = "result_encoding";

    static SpeechEvaluator& sharedInstance();
    ~SpeechEvaluator();

    // An empty value removes the parameter.
    void setParameter(const std::string& key, const std::string& value);
    // The empty text when the parameter is not set.
    std::string parameterForKey(const std::string& key) const;

    void setDelegate(std::weak_ptr<SpeechEvaluatorDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SpeechEvaluatorDelegate> delegate() const { return delegate_.lock(); }

    // The reference text's bytes in the text encoding (GB18030 when none is set); parentheses
    // and punctuation around words are not read.
    void startListening(const Data& text);
    // The recording ends with what the microphone has heard so far, which is then evaluated.
    // Does nothing while nothing is recorded.
    void stopListening();
    // Does nothing while no evaluation runs or reports.
    void cancel();
    bool isListening() const;

    // For tests: the next evaluations answer these scripts, one each, in the order given.
    void scriptNextEvaluation(SpeechEvaluatorScript script);

    const CallLog& callLog() const { return callLog_; }

  private:
    struct Evaluation;
    struct Outcome;

    SpeechEvaluator();
    // Each 100 ms of the clock while recording: every whole buffer heard so far.
    void listen();
    // One 100 ms buffer: written, measured, reported. False when the evaluation went on no
    // further (it ended, or the delegate ended or replaced it).
    bool hear(const std::vector<std::int16_t>& buffer);
    // The recording is over: the file closed, the outcome decided and its reports posted.
    void endRecording();
    void report(Outcome outcome);
    // The end of speech, the error report and the result, each only while the evaluation is
    // still the current one: the delegate may cancel or replace it from inside a report.
    void deliver(std::uint64_t number);
    // Ends the evaluation, if any, without a report.
    void drop();
    void stopTimer();
    bool isCurrent(std::uint64_t number) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> parameters_;
    std::weak_ptr<SpeechEvaluatorDelegate> delegate_;
    std::deque<SpeechEvaluatorScript> scripts_;
    std::unique_ptr<Evaluation> evaluation_;
    std::uint64_t evaluations_ = 0;  // the number of the current evaluation
    std::shared_ptr<Timer> timer_;
    CallLog callLog_{"SpeechEvaluator"};
};

}  // namespace parlivo
