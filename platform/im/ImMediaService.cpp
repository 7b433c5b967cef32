/*
 * Records the microphone to WAV files, plays one file at a time and answers speech-to-text from a
 * preset result. A recording ends in stopRecord, reached from a caller, the next record or the
 * limit timer; playback ends in stopPlay or the player's finish callback. mutex_ covers the flags,
 * the playing path and the settings, while limitTimer_ and player_ are used without it and rely on
 * the main thread.
 */
#include "platform/im/ImMediaService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "platform/core/Device.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavReader.h"
#include "platform/speech/RecordingFile.h"

namespace parlivo {

ImMediaService::ImMediaService(std::shared_ptr<ImServiceDoor> door, std::string folder)
    : ImClientService(std::move(door)), folder_(std::move(folder)) {}

// A recording still running ends here without a file or a completion.
ImMediaService::~ImMediaService() {
    if (limitTimer_) {
        limitTimer_->invalidate();
    }
}

void ImMediaService::record(int type, double duration) {
    callLog_.record("record", {std::to_string(type)});
    // Comes before the service is asked, so even a refused call ends the running recording.
    stopRecord();
    if (auto error = door_->service().checkCall("record")) {
        observers_.notify([error = std::move(error)](ImMediaObserver& observer) {
            observer.recordAudio_didCompletedWithError({}, error);
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        recording_ = true;
        duration_ = duration;
    }
    Microphone::shared().startRecording();
    // With zero or less there is no timer and no cap: the recording runs until stopRecord or the
    // next record.
    if (duration > 0) {
        // Invalidated by stopRecord and by the destructor, so it never outlives this service.
        limitTimer_ = Timer::scheduled(duration, false, [this](Timer&) { stopRecord(); });
    }
}

void ImMediaService::stopRecord() {
    double duration = 0;
    {
        std::lock_guard lock(mutex_);
        // The timer, a caller and the next record can each get here; the flag lets the first one
        // through, so a recording completes once.
        if (!recording_) {
            return;
        }
        recording_ = false;
        duration = duration_;
    }
    if (limitTimer_) {
        limitTimer_->invalidate();
        limitTimer_.reset();
    }
    callLog_.record("stopRecord");
    auto& microphone = Microphone::shared();
    // The timer may fire late, so the length is capped here too: at 16 kHz a limit of 2 seconds
    // gives at most 32000 samples.
    const auto most = duration > 0 ? static_cast<std::size_t>(duration * kReadingSampleRate) : SIZE_MAX;
    const auto samples = microphone.takeSamples(most);
    microphone.stopRecording();

    auto name = Device::makeUuid();
    std::erase(name, '-');
    // Goes through unsigned char because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto path = folder_ + "/" + name + ".wav";
    std::error_code ignored;
    // The result is not checked, since without the folder opening the file fails and that is
    // reported as kImErrorBadFile.
    std::filesystem::create_directories(folder_, ignored);
    RecordingFile file;
    const bool written = file.open(path) && file.append(samples) && file.close();
    std::optional<ImError> error;
    if (!written) {
        std::filesystem::remove(path, ignored);
        error = ImError{kImErrorBadFile, "the recording could not be written"};
    }
    observers_.notify([path = written ? path : std::string(), error](ImMediaObserver& observer) {
        observer.recordAudio_didCompletedWithError(path, error);
    });
}

bool ImMediaService::isRecording() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

void ImMediaService::play(const std::string& filepath) {
    callLog_.record("play", {std::filesystem::path(filepath).filename().string()});
    // Completes the file that is playing before the new one is reported as begun.
    stopPlay();
    auto player = AudioPlayer::createWithContentsOfFile(filepath);
    std::optional<ImError> error;
    if (player) {
        player->setDelegate(weak_from_this());
        player->play();
        player_ = std::move(player);
        std::lock_guard lock(mutex_);
        playing_ = filepath;
    } else {
        error = ImError{kImErrorBadFile, "the file holds no sound to play"};
    }
    observers_.notify([filepath, error](ImMediaObserver& observer) {
        observer.playAudio_didBeganWithError(filepath, error);
    });
}

void ImMediaService::stopPlay() {
    std::string stopped;
    {
        std::lock_guard lock(mutex_);
        stopped = std::exchange(playing_, {});
    }
    if (stopped.empty()) {
        return;
    }
    callLog_.record("stopPlay");
    // player_ is emptied before stop, so a finish callback from the stopped player fails the
    // pointer check and cannot complete the file twice.
    if (const auto player = std::exchange(player_, nullptr)) {
        player->stop();
    }
    observers_.notify([stopped](ImMediaObserver& observer) {
        observer.playAudio_didCompletedWithError(stopped, std::nullopt);
    });
}

void ImMediaService::audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) {
    (void)flag;
    // A player that has been stopped or replaced is ignored, so its late finish cannot end the
    // file now playing.
    if (&player != player_.get()) {
        return;
    }
    std::string finished;
    {
        std::lock_guard lock(mutex_);
        finished = std::exchange(playing_, {});
    }
    // May drop the last reference to the player, which must not be used after this.
    player_.reset();
    observers_.notify([finished](ImMediaObserver& observer) {
        observer.playAudio_didCompletedWithError(finished, std::nullopt);
    });
}

bool ImMediaService::isPlaying() const {
    std::lock_guard lock(mutex_);
    return !playing_.empty();
}

void ImMediaService::switchAudioOutputDevice(int outputDevice) {
    callLog_.record("switchAudioOutputDevice", {std::to_string(outputDevice)});
    std::lock_guard lock(mutex_);
    outputDevice_ = outputDevice;
}

int ImMediaService::outputDevice() const {
    std::lock_guard lock(mutex_);
    return outputDevice_;
}

void ImMediaService::setNeedProximityMonitor(bool needProximityMonitor) {
    std::lock_guard lock(mutex_);
    needProximityMonitor_ = needProximityMonitor;
}

bool ImMediaService::needProximityMonitor() const {
    std::lock_guard lock(mutex_);
    return needProximityMonitor_;
}

void ImMediaService::transAudioToText(const ImAudioToTextOption& option, ImAudioToTextCompletion completion) {
    callLog_.record("transAudioToText");
    std::optional<ImError> error;
    std::string text;
    // An address is enough even if the file is missing, but a path alone must exist. This comes
    // before the service is asked, so missing audio gives kImErrorBadFile offline too.
    if (option.url.empty() && (option.filepath.empty() || !std::filesystem::exists(option.filepath))) {
        error = ImError{kImErrorBadFile, "no audio to turn into text"};
    } else if (!(error = door_->service().checkCall("transAudioToText"))) {
        std::lock_guard lock(mutex_);
        error = textError_;
        text = error ? std::string() : text_;
    }
    door_->answer("transAudioToText", [completion = std::move(completion), error, text] {
        if (completion) {
            completion(error, text);
        }
    });
}

// The result stays until it is set again, as conversions only copy it. A text set together with an
// error is not passed on.
void ImMediaService::setAudioToTextResult(std::optional<ImError> error, std::string text) {
    std::lock_guard lock(mutex_);
    textError_ = std::move(error);
    text_ = std::move(text);
}

void ImMediaService::addObserver(std::weak_ptr<ImMediaObserver> observer) {
    observers_.add(observer);
}

void ImMediaService::removeObserver(const ImMediaObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
