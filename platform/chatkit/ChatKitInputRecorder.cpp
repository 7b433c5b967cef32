/*
 * Records a voice message while a button is held and passes the result to the completion. Pressing
 * starts the media service and letting go stops it; the service then reports to this object as its
 * observer. pending_ counts recordings started here and not yet reported, which tells them from
 * those of other users of the service.
 */
#include "platform/chatkit/ChatKitInputRecorder.h"

#include <cmath>
#include <filesystem>

#include "platform/im/ImMessageObject.h"
#include "platform/media/AudioDuration.h"

namespace parlivo {

std::shared_ptr<ChatKitInputRecorder> ChatKitInputRecorder::create(std::shared_ptr<ImMediaService> media,
                                                                   std::function<int()> recordType,
                                                                   Completion completion) {
    std::shared_ptr<ChatKitInputRecorder> recorder(
        new ChatKitInputRecorder(std::move(media), std::move(recordType), std::move(completion)));
    // Done here and not in the constructor, where no shared pointer to the recorder exists yet.
    recorder->media_->addObserver(recorder);
    return recorder;
}

ChatKitInputRecorder::ChatKitInputRecorder(std::shared_ptr<ImMediaService> media,
                                           std::function<int()> recordType, Completion completion)
    : media_(std::move(media)), recordType_(std::move(recordType)), completion_(std::move(completion)) {}

ChatKitInputRecorder::~ChatKitInputRecorder() {
    media_->removeObserver(this);
}

std::shared_ptr<ui::Button> ChatKitInputRecorder::makeRecordButton(const ui::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle_forState("按住说话", ui::ControlStateNormal);
    button->setTitle_forState("松开结束", ui::ControlStateHighlighted);
    button->setAccessibilityIdentifier("record");
    button->addTarget(weak_from_this(), ui::TouchDown, [this](ui::Control&) { startRecording(); });
    // Letting go outside the button or a cancelled touch must stop too, or recording would go on
    // to the limit.
    button->addTarget(weak_from_this(), ui::TouchUpInside | ui::TouchUpOutside | ui::TouchCancel,
                      [this](ui::Control&) { stopRecording(); });
    return button;
}

void ChatKitInputRecorder::startRecording() {
    ++pending_;
    media_->record(recordType_ ? recordType_() : ImAudioTypeAAC, kRecordLimit);
}

void ChatKitInputRecorder::stopRecording() {
    // Without a recording of its own pending, it must not stop someone else's. The count falls
    // only when the service reports.
    if (pending_ > 0) {
        media_->stopRecord();
    }
}

std::shared_ptr<ImMessage> ChatKitInputRecorder::voiceMessageOfFile(const std::string& filepath) {
    auto audio = std::make_shared<ImAudioObject>();
    audio->path = filepath;
    // Seconds to whole milliseconds: 2.4567 becomes 2457. A file whose duration cannot be read
    // gets 0, as does its length below on an error.
    audio->duration = std::llround(audioFileDuration(filepath).value_or(0) * 1000);
    std::error_code error;
    const auto size = std::filesystem::file_size(filepath, error);
    audio->fileLength = error ? 0 : static_cast<std::int64_t>(size);
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::move(audio);
    return message;
}

void ChatKitInputRecorder::recordAudio_didCompletedWithError(const std::string& filePath,
                                                             const std::optional<ImError>& error) {
    if (pending_ == 0) {
        return;  // another screen's recording
    }
    // Lowered before the completion runs, so a recording started from within it is counted
    // correctly.
    --pending_;
    if (completion_) {
        completion_(filePath, error);
    }
}

}  // namespace parlivo
