// The chat screen's input tools: voice recording, the emoticon panel, copying a message and
// playing a voice message.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/chatkit/ChatKitEmoticonPanel.h"
#include "platform/chatkit/ChatKitInputRecorder.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImMediaService.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImResourceService.h"
#include "platform/ui/Pasteboard.h"

namespace parlivo {

// Takes its measures from the text field's frame. With that field at x 52, y 8 and 34 high, top is
// 8 and the voice button is 52-2*8 = 36 wide.
void ChatKitSessionView::buildInputTools(const ui::Rect& textFrame, double emoticonButtonX) {
    const double top = textFrame.origin.y;
    const double height = textFrame.size.height;
    // Both callbacks hold the screen weakly, because the screen owns the recorder. The type is
    // looked up whenever the recorder asks, so a configuration that changes is followed; AAC is
    // the answer once the screen is gone.
    recorder_ = ChatKitInputRecorder::create(
        client_->mediaService(),
        [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())] {
            const auto self = weakSelf.lock();
            return self ? self->sessionConfig()->recordType() : ImAudioTypeAAC;
        },
        [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())](const std::string& filepath,
                                                                   const std::optional<ImError>& error) {
            if (const auto self = weakSelf.lock()) {
                self->onRecordCompleted(filepath, error);
            }
        });

    const auto tools = sessionConfig()->inputBarItemTypes();
    const auto offers = [&tools](int type) {
        return std::find(tools.begin(), tools.end(), type) != tools.end();
    };
    voiceButton_ = ui::Button::create({top, top, textFrame.origin.x - 2 * top, height});
    // A tool that is not offered is hidden but still created, so setVoiceMode can use voiceButton_
    // and recordButton_ without null checks.
    voiceButton_->setHidden(!offers(ChatKitInputBarItemTypeVoice));
    voiceButton_->setTitle_forState("语音", ui::ControlStateNormal);
    voiceButton_->setTitle_forState("键盘", ui::ControlStateSelected);
    voiceButton_->addTarget(weak_from_this(), ui::TouchUpInside,
                            [this](ui::Control&) { setVoiceMode(!voiceButton_->isSelected()); });
    sessionInputView_->addSubview(voiceButton_);

    // Shares the text field's frame; setVoiceMode shows one of the two at a time.
    recordButton_ = recorder_->makeRecordButton(textFrame);
    recordButton_->setHidden(true);
    sessionInputView_->addSubview(recordButton_);

    auto emoticonButton = ui::Button::create({emoticonButtonX, top, height, height});
    emoticonButton->setTitle_forState("表情", ui::ControlStateNormal);
    emoticonButton->setHidden(!offers(ChatKitInputBarItemTypeEmoticon));
    // emoticonPanel_ is made just below and read only on a tap.
    emoticonButton->addTarget(weak_from_this(), ui::TouchUpInside,
                              [this](ui::Control&) { showEmoticonPanel(emoticonPanel_->isHidden()); });
    sessionInputView_->addSubview(emoticonButton);

    // Built even when the emoticon button is hidden, because setVoiceMode and showEmoticonPanel
    // use the panel unchecked. mediaPanel_, in contrast, may be null.
    emoticonPanel_ = ui::make<ChatKitEmoticonPanel>(
        ui::Rect{0, 0, view()->bounds().size.width, ChatKitEmoticonPanel::kPanelHeight});
    emoticonPanel_->setHidden(true);
    if (sessionConfig()->disableCharlet()) {
        emoticonPanel_->hideChartlets();
    }
    // The panel is part of the view, which may outlive this screen.
    emoticonPanel_->setOnSelectEmoticon(
        [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())](const std::string& text) {
            if (const auto self = weakSelf.lock()) {
                self->insertEmoticon(text);
            }
        });
    emoticonPanel_->setOnSelectChartlet([weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())](
                                            const std::string& chartletId, const std::string& catalog) {
        if (const auto self = weakSelf.lock()) {
            self->onSelectChartlet_catalog(chartletId, catalog);
        }
    });
    view()->addSubview(emoticonPanel_);
}

// Calls showEmoticonPanel only to hide, while that method calls back only when showing, so the two
// never loop. Leaving voice mode brings the text field back but does not raise the keyboard.
void ChatKitSessionView::setVoiceMode(bool voice) {
    voiceButton_->setSelected(voice);
    recordButton_->setHidden(!voice);
    textField_->setHidden(voice);
    if (voice) {
        textField_->resignFirstResponder();
        showEmoticonPanel(false);
    }
}

// Leaves voice mode and hides the media panel before reporting, so a change from one panel to the
// other reaches updateInputViewShown as still open.
void ChatKitSessionView::showEmoticonPanel(bool show) {
    if (show) {
        setVoiceMode(false);
        if (mediaPanel_) {
            mediaPanel_->setHidden(true);
        }
    }
    emoticonPanel_->setHidden(!show);
    updateInputViewShown();
    view()->setNeedsLayout();
}

// Works the state out afresh from both panels and the field's focus, so callers need only call it
// after a change. With the keyboard down and the emoticon panel up, the input still counts as
// shown.
void ChatKitSessionView::updateInputViewShown() {
    const bool panelUp =
        (mediaPanel_ && !mediaPanel_->isHidden()) || (emoticonPanel_ && !emoticonPanel_->isHidden());
    sessionLayout_.setInputViewShown(panelUp || (textField_ && textField_->isFirstResponder()));
}

// Appends at the end of the text, wherever the cursor is, and calls the hook itself so that a
// subclass hears of an emoticon as it does of typing.
void ChatKitSessionView::insertEmoticon(const std::string& text) {
    textField_->setText(textField_->text() + text);
    onTextChanged(textField_->text());
}

void ChatKitSessionView::onRecordCompleted(const std::string& filepath, const std::optional<ImError>& error) {
    if (error) {
        onRecordFailed(*error);
        return;
    }
    // A file that passes goes through the virtual sendMessage like typed text, so an override of
    // that method sees recordings too.
    if (recordFileCanBeSend(filepath)) {
        sendMessage(ChatKitInputRecorder::voiceMessageOfFile(filepath));
    } else {
        showRecordFileNotSendReason();
    }
}

void ChatKitSessionView::copyMessageForMenu() {
    if (messageForMenu_) {
        ui::Pasteboard::generalPasteboard()->setString(messageForMenu_->text);
    }
}

void ChatKitSessionView::playAudioMessage(const std::shared_ptr<ImMessage>& message) {
    const auto audio = std::dynamic_pointer_cast<ImAudioObject>(message->messageObject);
    if (!audio) {
        return;
    }
    const auto media = client_->mediaService();
    media->setNeedProximityMonitor(!sessionConfig()->disableProximityMonitor());
    // The error_code overload does not throw: a missing or unreadable path simply counts as no
    // file and leads on to the download.
    std::error_code error;
    if (std::filesystem::is_regular_file(audio->path, error)) {
        media->play(audio->path);
        return;
    }
    // A download needs both a source and a place to store the file; without either, the tap does
    // nothing.
    if (audio->url.empty() || audio->path.empty()) {
        return;
    }
    // The file is stored at the message's own path, so the next tap finds it and plays it without
    // fetching. media and path are copied into the handler, which may run after this method has
    // returned.
    client_->resourceService()->download(audio->url, audio->path, nullptr,
                                         [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>()), media,
                                          path = audio->path](const std::optional<ImError>& failed) {
                                             // Played only while the chat is still on screen: a late file
                                             // plays to no one.
                                             const auto self = weakSelf.lock();
                                             if (!failed && self && self->view()->window()) {
                                                 media->play(path);
                                             }
                                         });
}

void ChatKitSessionView::playAudio_didBeganWithError(const std::string& filePath,
                                                     const std::optional<ImError>& error) {
    if (error) {
        return;
    }
    // The new path is stored before any row is redrawn, because makeModel compares against
    // playingAudioPath_. When b starts while a was playing, the first call draws a as stopped and
    // the second draws b as playing. If nothing played before, the first call returns at once.
    const auto before = std::exchange(playingAudioPath_, filePath);
    updateAudioRows(before);
    updateAudioRows(filePath);
}

void ChatKitSessionView::playAudio_didCompletedWithError(const std::string& filePath,
                                                         const std::optional<ImError>& error) {
    (void)error;
    // An end reported late for a file that another has replaced is ignored: if b plays and a
    // completes, b's row stays marked. The path is cleared before the redraw so that the rebuilt
    // row shows as stopped.
    if (filePath == playingAudioPath_) {
        playingAudioPath_.clear();
        updateAudioRows(filePath);
    }
}

void ChatKitSessionView::updateAudioRows(const std::string& filePath) {
    if (filePath.empty()) {
        return;
    }
    // Copied first: a redrawn row gets a new model.
    const auto models = messageModels();
    for (const auto& model : models) {
        const auto* audio = dynamic_cast<const ImAudioObject*>(model->message->messageObject.get());
        if (audio != nullptr && audio->path == filePath) {
            uiUpdateMessage(model->message);
        }
    }
}

// Runs each time the screen leaves view, not only when it is closed. Together with the window
// check in playAudioMessage, this keeps a chat that is out of view silent even if a download
// finishes later.
void ChatKitSessionView::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    const auto media = client_->mediaService();
    media->stopRecord();
    media->stopPlay();
}

}  // namespace parlivo
