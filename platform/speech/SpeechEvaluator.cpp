/*
 * Runs one reading evaluation at a time, from the microphone to the delegate's reports.
 * startListening checks the settings and starts a timer, on whose ticks listen cuts the sound into
 * buffers and hear records, reports and judges them. endRecording works out the outcome, and
 * report posts it to the main queue, where deliver hands it to the delegate. A delegate may start
 * or cancel an evaluation from inside a call, so the evaluation's number is checked again before
 * work on it goes on. The object must be owned by a shared_ptr, since its callbacks hold weak
 * references.
 */
#include "platform/speech/SpeechEvaluator.h"

#include <filesystem>

#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/core/Timer.h"
#include "platform/media/Microphone.h"
#include "platform/speech/ReadingResultXml.h"
#include "platform/speech/ReadingScorer.h"
#include "platform/speech/RecordingFile.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechFrames.h"

namespace parlivo {
namespace {

// These three constants describe the same buffer and must change together.
constexpr double kBufferSeconds = 0.1;
constexpr int kBufferMilliseconds = 100;
constexpr std::size_t kBufferSamples = 1600;  // 100 ms at 16 kHz
constexpr int kDefaultBos = 5000;
constexpr int kDefaultEos = 2200;
// The reference's encoding when no other is set (what the application sends), and the result's
// unless "utf-8" is asked for.
constexpr const char* kGb18030 = "gb18030";

// An end-point parameter in milliseconds; the default when it is missing or not positive.
int endPoint(const std::string& value, int fallback) {
    const int milliseconds = text::intValue(value);
    return milliseconds > 0 ? milliseconds : fallback;
}

// Where the audio path lands inside the work folder; none for a path that leaves it or names
// no file.
std::optional<std::string> recordingPath(const std::string& workFolder, const std::string& audioPath) {
    namespace fs = std::filesystem;
    // Dropping the root and folding the dots comes before the check: "/a/../b.wav" becomes "b.wav"
    // and is taken, while "a/../../b.wav" becomes "../b.wav" and is refused.
    const fs::path relative = fs::path(audioPath).relative_path().lexically_normal();
    if (workFolder.empty() || relative.empty() || *relative.begin() == ".." || !relative.has_filename()) {
        return std::nullopt;
    }
    return (fs::path(workFolder) / relative).string();
}

// Low byte first, the order the recording file uses: the sample 0x1234 gives 0x34, 0x12.
Data bufferBytes(const std::vector<std::int16_t>& samples) {
    Data bytes;
    bytes.reserve(samples.size() * 2);
    for (const auto sample : samples) {
        const auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

SpeechError unwritable() {
    return {SpeechError::kUnwritableAudio, "录音文件无法写入"};
}

}  // namespace

// The reports that end an evaluation, kept until they are delivered.
struct SpeechEvaluator::Outcome {
    // False for a start that was refused, since no recording took place that could end.
    bool endOfSpeech = false;
    std::optional<SpeechError> error;
    std::optional<std::string> result;
};

// The state of one evaluation. It outlives the recording: once listening is false again it holds
// the outcome until deliver takes it or drop throws it away.
struct SpeechEvaluator::Evaluation {
    // Lets a posted delivery tell whether its evaluation is still the one in place.
    std::uint64_t number = 0;
    std::string reference;
    int bos = kDefaultBos;
    int eos = kDefaultEos;
    std::optional<SpeechEvaluatorScript> script;
    RecordingFile file;
    // Kept apart from the file's own result, because closing can succeed after a failed append.
    bool writeFailed = false;
    VoicedFrames frames;
    std::vector<std::int16_t> pending;  // heard, short of a whole buffer
    std::size_t buffers = 0;
    std::size_t quietBuffers = 0;  // since the last loud one
    // Stays true once set, and so switches the end test from bos to eos.
    bool speech = false;
    bool listening = false;
    Outcome outcome;
};

SpeechEvaluator& SpeechEvaluator::sharedInstance() {
    return *SingleInstance<SpeechEvaluator>::get(
        [] { return std::shared_ptr<SpeechEvaluator>(new SpeechEvaluator()); });
}

SpeechEvaluator::SpeechEvaluator() = default;

SpeechEvaluator::~SpeechEvaluator() {
    stopTimer();
}

void SpeechEvaluator::setParameter(const std::string& key, const std::string& value) {
    callLog_.record("setParameter", {key, value});
    std::lock_guard lock(mutex_);
    // An empty value and a missing key read the same in parameterForKey, so nothing is stored for
    // it.
    if (value.empty()) {
        parameters_.erase(key);
    } else {
        parameters_[key] = value;
    }
}

std::string SpeechEvaluator::parameterForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = parameters_.find(key);
    return found == parameters_.end() ? std::string() : found->second;
}

void SpeechEvaluator::scriptNextEvaluation(SpeechEvaluatorScript script) {
    scripts_.push_back(std::move(script));
}

bool SpeechEvaluator::isListening() const {
    return evaluation_ && evaluation_->listening;
}

void SpeechEvaluator::startListening(const Data& text) {
    const std::string bytes(text.begin(), text.end());
    const std::string encoding = parameterForKey(kTextEncoding);
    auto reference = encoding.empty() ? std::nullopt : text::decodedText(bytes, encoding);
    // Taken when no encoding is set and also when the one set does not yield a text.
    if (!reference) {
        reference = text::decodedText(bytes, kGb18030);
    }
    callLog_.record("startListening", {*reference});

    // A running evaluation is replaced without a word.
    drop();
    evaluation_ = std::make_unique<Evaluation>();
    // A fresh number for each start makes deliveries posted for earlier evaluations fail
    // isCurrent.
    evaluation_->number = ++evaluations_;
    evaluation_->reference = *reference;
    auto& started = *evaluation_;

    const std::string audioPath = parameterForKey(kAudioPath);
    if (audioPath.empty()) {
        // A refused start takes the same way through the main queue as a finished recording, but
        // without an end of speech.
        report({false, SpeechError{SpeechError::kNoAudioPath, "没有设置录音文件路径"}, std::nullopt});
        return;
    }
    if (referenceWords(started.reference).empty()) {
        report({false, SpeechError{SpeechError::kEmptyReference, "评测文本为空"}, std::nullopt});
        return;
    }
    const auto path = recordingPath(SpeechEngine::shared().logFolder(), audioPath);
    // The file is opened only after the path and the text are accepted, because opening empties an
    // existing recording.
    if (!path || !started.file.open(*path)) {
        report({false, unwritable(), std::nullopt});
        return;
    }

    started.bos = endPoint(parameterForKey(kVadBos), kDefaultBos);
    started.eos = endPoint(parameterForKey(kVadEos), kDefaultEos);
    // Only a start that passed the checks above uses up a script; a refused one leaves it for the
    // next.
    if (!scripts_.empty()) {
        started.script = std::move(scripts_.front());
        scripts_.pop_front();
    }
    started.listening = true;
    Microphone::shared().startRecording();
    // A script without volumes has no buffer to play. Ending here avoids the one buffer that hear
    // would report before its end test.
    if (started.script && started.script->volumes.empty()) {
        endRecording();
        return;
    }
    // The weak reference keeps the repeating timer from holding the evaluator alive.
    timer_ = Timer::scheduled(kBufferSeconds, true, [weak = weak_from_this()](Timer&) {
        if (const auto self = weak.lock()) {
            self->listen();
        }
    });
}

void SpeechEvaluator::stopListening() {
    callLog_.record("stopListening");
    if (!isListening()) {
        return;
    }
    // What was heard since the last whole buffer belongs to the recording, without reports.
    auto& evaluation = *evaluation_;
    auto tail = std::move(evaluation.pending);
    // The pending part is written first, even when empty, and then the microphone is drained until
    // it gives nothing. The frames get the same samples as the file, so the score covers all that
    // was written.
    do {
        if (!evaluation.file.append(tail)) {
            evaluation.writeFailed = true;
            break;
        }
        evaluation.frames.add(tail);
        tail = Microphone::shared().takeSamples(kBufferSamples);
    } while (!tail.empty());
    endRecording();
}

void SpeechEvaluator::cancel() {
    callLog_.record("cancel");
    // An evaluation that has stopped listening but not yet reported can still be cancelled; its
    // outcome is then discarded.
    if (!evaluation_) {
        return;
    }
    drop();
    // Not delivered once another evaluation has started: its delegate would take it as its own.
    const auto number = ++evaluations_;
    // The number taken here belongs to no evaluation. A later start raises the counter past it,
    // which silences this callback.
    MainLoop::main().post([weak = weak_from_this(), number] {
        const auto self = weak.lock();
        if (!self || self->evaluations_ != number) {
            return;
        }
        if (const auto delegate = self->delegate()) {
            delegate->onCancel();
        }
    });
}

void SpeechEvaluator::listen() {
    // A delegate called from hear may release the last outside owner; this reference keeps the
    // object alive until the loop is left.
    const auto keep = shared_from_this();
    // One tick can handle several buffers when a late timer left more sound waiting. Each pass
    // asks only for what is missing: with 600 samples pending, for 1000. A part still too short
    // stays pending for the next tick.
    while (isListening()) {
        auto& evaluation = *evaluation_;
        const auto heard = Microphone::shared().takeSamples(kBufferSamples - evaluation.pending.size());
        evaluation.pending.insert(evaluation.pending.end(), heard.begin(), heard.end());
        if (evaluation.pending.size() < kBufferSamples) {
            return;
        }
        // pending is emptied before hear runs, so a stopListening called by the delegate does not
        // write this buffer a second time.
        if (!hear(std::exchange(evaluation.pending, {}))) {
            return;
        }
    }
}

// Answers whether listen may go on: false once the recording has ended or a delegate has stopped
// or replaced the evaluation.
bool SpeechEvaluator::hear(const std::vector<std::int16_t>& buffer) {
    auto& evaluation = *evaluation_;
    // Copied because a delegate call can destroy the evaluation and leave the reference dangling.
    // The checks after those calls therefore go through evaluation_ and compare this number.
    const auto number = evaluation.number;
    if (!evaluation.file.append(buffer)) {
        evaluation.writeFailed = true;
        endRecording();
        return false;
    }
    const bool voiced = evaluation.frames.add(buffer);
    const std::size_t index = evaluation.buffers++;
    int volume = soundLevel(buffer.data(), buffer.size());
    bool loud = voiced;
    // A script replaces only the volume and the loudness; the file and the frames still receive
    // what the microphone heard.
    if (evaluation.script) {
        const auto& volumes = evaluation.script->volumes;
        volume = index < volumes.size() ? volumes[index] : 0;
        loud = volume >= kSpeechLevel;
    }
    evaluation.quietBuffers = loud ? 0 : evaluation.quietBuffers + 1;
    const bool begins = loud && !evaluation.speech;
    evaluation.speech = evaluation.speech || loud;

    if (begins) {
        if (const auto delegate = this->delegate()) {
            delegate->onBeginOfSpeech();
        }
        if (!isListening() || evaluation_->number != number) {
            return false;
        }
    }
    if (const auto delegate = this->delegate()) {
        delegate->onVolumeChanged_buffer(volume, bufferBytes(buffer));
    }
    if (!isListening() || evaluation_->number != number) {
        return false;
    }

    // A script ends with its last volume. Otherwise eos limits the quiet since the last loud
    // buffer once speech was heard, and bos the whole wait before it. The defaults end after 22
    // quiet buffers or after 50 without speech; an eos of 2250 ms needs 23.
    bool ends = false;
    if (evaluation.script) {
        ends = evaluation.buffers >= evaluation.script->volumes.size();
    } else if (evaluation.speech) {
        ends = evaluation.quietBuffers * kBufferMilliseconds >= static_cast<std::size_t>(evaluation.eos);
    } else {
        ends = evaluation.buffers * kBufferMilliseconds >= static_cast<std::size_t>(evaluation.bos);
    }
    if (ends) {
        endRecording();
        return false;
    }
    return true;
}

void SpeechEvaluator::endRecording() {
    auto& evaluation = *evaluation_;
    evaluation.listening = false;
    stopTimer();
    Microphone::shared().stopRecording();
    evaluation.frames.finish();
    // close stands first in the condition so that the file is closed even after a failed append.
    const bool written = evaluation.file.close() && !evaluation.writeFailed;

    Outcome outcome{true, std::nullopt, std::nullopt};
    // A failed write takes precedence over script and score, and leaves no result to deliver.
    if (!written) {
        outcome.error = unwritable();
    } else if (evaluation.script) {
        outcome.error = evaluation.script->error;
        outcome.result = evaluation.script->result;
    } else {
        const auto reading = scoreReading(evaluation.reference, evaluation.frames.voiced());
        if (reading.rejected) {
            outcome.error = SpeechError{SpeechError::kNoSpeech, "没有检测到声音"};
        }
        // Set for a rejected reading too, which therefore reports an error and then a result.
        outcome.result = readingResultXml(reading);
    }
    report(std::move(outcome));
}

void SpeechEvaluator::report(Outcome outcome) {
    evaluation_->listening = false;
    evaluation_->outcome = std::move(outcome);
    // The evaluation stays in place until this runs, so a cancel or a new start in between can
    // still withhold its reports.
    MainLoop::main().post([weak = weak_from_this(), number = evaluation_->number] {
        if (const auto self = weak.lock()) {
            self->deliver(number);
        }
    });
}

bool SpeechEvaluator::isCurrent(std::uint64_t number) const {
    return evaluation_ && evaluation_->number == number && !evaluation_->listening;
}

void SpeechEvaluator::deliver(std::uint64_t number) {
    if (!isCurrent(number)) {
        return;
    }
    const auto keep = shared_from_this();
    // Moved out because the evaluation is cleared below while its outcome is still in use.
    const Outcome outcome = std::move(evaluation_->outcome);
    if (outcome.endOfSpeech) {
        if (const auto delegate = this->delegate()) {
            delegate->onEndOfSpeech();
        }
        if (!isCurrent(number)) {
            return;
        }
    }
    // The evaluation is over before its last report: a cancel from inside it cancels nothing.
    const bool resultFollows = outcome.result.has_value();
    // Without a result, onError is the last report. With one, the evaluation stays until onError
    // has returned, so a cancel made there still holds the result back.
    if (!resultFollows) {
        evaluation_.reset();
    }
    if (const auto delegate = this->delegate()) {
        // Called after a success as well, with a null pointer, ahead of the result.
        delegate->onError(outcome.error ? &*outcome.error : nullptr);
    }
    if (!resultFollows || !isCurrent(number)) {
        return;
    }
    evaluation_.reset();
    // The comparison is exact, so any other spelling or an unset parameter selects GB18030.
    const bool utf8 = parameterForKey(kResultEncoding) == "utf-8";
    const auto bytes = utf8 ? *outcome.result : text::encodedText(*outcome.result, kGb18030).value_or("");
    if (const auto delegate = this->delegate()) {
        delegate->onResults_isLast(Data(bytes.begin(), bytes.end()), true);
    }
}

// Ends the current evaluation without a report; a delivery already posted finds it gone.
// Destroying it closes a file still open, which writes the sizes, so a partial recording stays on
// disk.
void SpeechEvaluator::drop() {
    // Once listening is over, endRecording has already stopped the microphone.
    if (isListening()) {
        Microphone::shared().stopRecording();
    }
    stopTimer();
    evaluation_.reset();
}

void SpeechEvaluator::stopTimer() {
    // endRecording, drop and the destructor may each call this, so a timer already gone is
    // accepted.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

}  // namespace parlivo
