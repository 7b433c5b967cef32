#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/core/Timer.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/media/AudioPlayer.h"

namespace parlivo {

enum ImAudioType : int {
    ImAudioTypeAAC = 0,
    ImAudioTypeAMR = 1,
};

enum ImAudioOutputDevice : int {
    ImAudioOutputDeviceReceiver = 0,
    ImAudioOutputDeviceSpeaker = 1,
};

// The voice message to turn into text: its address and, when it is on the device, its file.
struct ImAudioToTextOption {
    std::string url{};
    std::string filepath{};
};

// Observer of the recorder and the player; called on the main thread.
class ImMediaObserver {
  public:
    virtual ~ImMediaObserver() = default;
    virtual void recordAudio_didCompletedWithError(const std::string& filePath,
                                                   const std::optional<ImError>& error) {
        (void)filePath;
        (void)error;
    }
    // The file began to play, or could not (then no end follows).
    virtual void playAudio_didBeganWithError(const std::string& filePath,
                                             const std::optional<ImError>& error) {
        (void)filePath;
        (void)error;
    }
    // The file played to its end or was stopped.
    virtual void playAudio_didCompletedWithError(const std::string& filePath,
                                                 const std::optional<ImError>& error) {
        (void)filePath;
        (void)error;
    }
};

using ImAudioToTextCompletion =
    std::function<void(const std::optional<ImError>& error, const std::string& text)>;

// The client's recorder, player, audio routing and speech-to-text. Main thread only for
// recording and playing. A file plays through the platform's audio player (nothing is heard),
// for the length its header gives on the clock; one at a time.
// A recording hears the microphone
// (Microphone::shared(): the input file a test or the device set) from `record` to `stopRecord`,
// at most `duration` seconds of it, and becomes a WAV file of this device's own (16-bit mono,
// 16 kHz, whatever `type` asked: the stand-in encodes neither AAC nor AMR). Speech-to-text
// answers what a test set (`setAudioToTextResult`), 408 offline, and 414 for a message with
// neither an address nor a file.
class ImMediaService : public ImClientService,
                       public AudioPlayerDelegate,
                       public std::enable_shared_from_this<ImMediaService> {
  public:
    ImMediaService(std::shared_ptr<ImServiceDoor> door, std::string folder);
    ~ImMediaService();

    // A running recording is stopped first (and completes). The recording completes by itself
    // once `duration` seconds have passed. A call the service refuses completes at once with
    // the error and no file.
    void record(int type, double duration);
    // Completes the recording: the observers get its file. Nothing while not recording.
    void stopRecord();
    bool isRecording() const;

    // What plays is stopped first. A file that holds no sound of the player's formats does not
    // play: its beginning is told with kImErrorBadFile.
    void play(const std::string& filepath);
    void stopPlay();
    bool isPlaying() const;
    void audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) override;
    // Where sound goes (ImAudioOutputDevice).
    void switchAudioOutputDevice(int outputDevice);
    int outputDevice() const;
    void setNeedProximityMonitor(bool needProximityMonitor);
    bool needProximityMonitor() const;

    void transAudioToText(const ImAudioToTextOption& option, ImAudioToTextCompletion completion);
    // What the next conversions answer (by default no error and an empty text).
    void setAudioToTextResult(std::optional<ImError> error, std::string text);

    void addObserver(std::weak_ptr<ImMediaObserver> observer);
    void removeObserver(const ImMediaObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    const std::string folder_;
    CallLog callLog_{"ImMediaService"};
    ImObserverList<ImMediaObserver> observers_;

    mutable std::mutex mutex_;
    bool recording_ = false;
    double duration_ = 0;
    std::shared_ptr<Timer> limitTimer_;
    std::string playing_;
    std::shared_ptr<AudioPlayer> player_;
    int outputDevice_ = ImAudioOutputDeviceReceiver;
    bool needProximityMonitor_ = true;
    std::optional<ImError> textError_;
    std::string text_;
};

}  // namespace parlivo
