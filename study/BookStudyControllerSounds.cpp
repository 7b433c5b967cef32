// The study screen's sounds on page events: click-read sentences and word recordings on the
// shared player.
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/store/DirectoryUtil.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"
#include "study/PlayerUtil.h"

namespace parlivo {

std::optional<std::string> BookStudyController::copyForPlaying(const std::string& source,
                                                               const std::string& name) {
    const std::string copy = DirectoryUtil::tmpPath() + "/" + name;
    std::error_code failed;
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        return std::nullopt;
    }
    return copy;
}

void BookStudyController::playListenWord(const Notification& notification) {
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
    playShortSound(notification);
}

// The word card's button: the card stays.
void BookStudyController::playWordListen(const Notification& notification) {
    stopPlayAudio();
    stopPlayListenWord();
    playShortSound(notification);
}

void BookStudyController::stopPlayListenWord() {
    PlayerUtil::sharedPlayer()->stop();
}

void BookStudyController::playShortSound(const Notification& notification) {
    const auto* path = notification.objectAs<std::string>();
    if (!path) {
        return;
    }
    DispatchQueue::global()->sync([&] {
        const auto copy = copyForPlaying(*path, "playWordListen.mp3");
        if (!copy) {
            return;
        }
        const auto player = PlayerUtil::sharedPlayer();
        player->stop();
        player->setPlayPath(*copy);
        player->play();
    });
}

// The audio item of a page menu plays in the bar over the bottom of the pages, started after
// this notification has been handled.
void BookStudyController::playAudio(const Notification& notification) {
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTranslateAndGramarAndWord();
    const auto* path = notification.objectAs<std::string>();
    if (!path) {
        return;
    }
    requests().onMain([this, source = *path] {
        // A menu item chosen just before the screen was left plays nothing.
        if (!isAppearing()) {
            return;
        }
        const auto copy = copyForPlaying(source, "playVideo.mp3");
        if (!copy) {
            return;
        }
        // An item queued in the same turn may have made a bar already: one bar at most.
        stopPlayAudio();
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        viewAudioPlayer_ = ui::make<AudioPlayerView>(ui::Rect{
            0, screen.height - 64 - screen.height * 120 / 1024, screen.width, screen.height * 120 / 1024});
        viewAudioPlayer_->setPlayPath(*copy);
        viewAudioPlayer_->layer().setCornerRadius(5);
        view()->addSubview(viewAudioPlayer_);
        viewAudioPlayer_->play();
    });
}

void BookStudyController::stopPlayAudio() {
    if (viewAudioPlayer_) {
        viewAudioPlayer_->stop();
        viewAudioPlayer_->removeFromSuperview();
        viewAudioPlayer_.reset();
    }
}

}  // namespace parlivo
