/*
 * Owns a single AudioPlayer that setPlayPath replaces and the other calls act on, doing nothing
 * while none is loaded.
 */
#include "study/PlayerUtil.h"

namespace parlivo {

std::shared_ptr<PlayerUtil> PlayerUtil::sharedPlayer() {
    static const std::shared_ptr<PlayerUtil> shared(new PlayerUtil());
    return shared;
}

void PlayerUtil::setPlayPath(const std::string& path) {
    // The old sound goes before the new file is tried, so a failed load cannot leave it playing.
    if (avPlayer_) {
        avPlayer_->stop();
        avPlayer_.reset();
    }
    avPlayer_ = AudioPlayer::createWithContentsOfFile(path);
    if (avPlayer_) {
        // weak_from_this works because sharedPlayer holds the object in a shared_ptr.
        avPlayer_->setDelegate(weak_from_this());
        avPlayer_->setNumberOfLoops(0);
        avPlayer_->prepareToPlay();
    }
}

void PlayerUtil::play() {
    if (avPlayer_) {
        avPlayer_->play();
    }
}

void PlayerUtil::pause() {
    if (avPlayer_) {
        avPlayer_->pause();
    }
}

void PlayerUtil::stop() {
    if (avPlayer_) {
        avPlayer_->stop();
        avPlayer_.reset();
    }
}

void PlayerUtil::audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) {
    (void)flag;
    player.stop();
}

}  // namespace parlivo
