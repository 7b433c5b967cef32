#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/im/ImError.h"
#include "platform/im/ImMediaService.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/Button.h"

namespace parlivo {

// The input bar's voice recording: a finger put on the record button starts the client's
// recorder, lifting it (wherever) ends the recording, and the finished recording, or the
// recorder's error, goes to the completion. Only the recordings it started reach it, each once.
class ChatKitInputRecorder : public ImMediaObserver,
                             public std::enable_shared_from_this<ChatKitInputRecorder> {
  public:
    // The kit's limit: the recorder ends a recording by itself after this long.
    static constexpr double kRecordLimit = 60;

    using Completion = std::function<void(const std::string& filepath, const std::optional<ImError>& error)>;

    // Registered with the recorder; `recordType` is asked at each start (0 AAC, 1 AMR).
    static std::shared_ptr<ChatKitInputRecorder> create(std::shared_ptr<ImMediaService> media,
                                                        std::function<int()> recordType,
                                                        Completion completion);
    ~ChatKitInputRecorder() override;

    // The "按住说话" button: held to record.
    std::shared_ptr<ui::Button> makeRecordButton(const ui::Rect& frame);
    void startRecording();
    // Ends a recording this recorder started; nothing otherwise.
    void stopRecording();
    bool isRecording() const { return pending_ > 0; }

    // A voice message of the recorded file, its length read from the file.
    static std::shared_ptr<ImMessage> voiceMessageOfFile(const std::string& filepath);

    void recordAudio_didCompletedWithError(const std::string& filePath,
                                           const std::optional<ImError>& error) override;

  private:
    ChatKitInputRecorder(std::shared_ptr<ImMediaService> media, std::function<int()> recordType,
                         Completion completion);

    const std::shared_ptr<ImMediaService> media_;
    const std::function<int()> recordType_;
    const Completion completion_;
    // Recordings of ours started whose completion has not come yet (a start while one runs
    // ends that one first).
    int pending_ = 0;
};

}  // namespace parlivo
