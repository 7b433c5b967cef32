// The reference audio of a sentence row with its progress ring, and the replay of the row's last
// reading from the score badge.
#include "foundation/GCDTimerManager.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Path.h"
#include "voice/VoiceSettings.h"
#include "voice/cells/VoiceCell.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

// A null player counts as not playing, so callers can pass the settings' player unchecked.
bool isPlaying(const std::shared_ptr<AudioPlayer>& player) {
    return player && player->isPlaying();
}

// A progress ring around a button of the side given, empty until its stroke end grows.
std::shared_ptr<ui::ShapeLayer> ringOfSide(double side) {
    auto ring = ui::ShapeLayer::layer();
    // A corner radius of half the side turns the rectangle into a circle, and the stroke end is
    // the fraction of it drawn, from 0 to 1.
    ring->setPath(ui::Path::roundedRect({-0.5, -0.5, side, side}, side / 2));
    ring->setLineWidth(2);
    ring->setFillColor(std::nullopt);
    ring->setStrokeColor(UIColorHex::colorWithHexString("2185d5"));
    ring->setStrokeEnd(0);
    return ring;
}

}  // namespace

std::shared_ptr<ui::ShapeLayer> VoiceCell::audioLayer() {
    if (!audioLayer_) {
        // One more than the button's side of 36; with the origin at -0.5 the ring runs half a
        // point outside the button on each side.
        audioLayer_ = ringOfSide(37);
    }
    return audioLayer_;
}

void VoiceCell::resetAudioRing() {
    // The accessor creates the layer if needed, which is why the next line can use the field
    // directly.
    audioLayer()->removeFromSuperlayer();
    audioLayer_->setStrokeEnd(0);
}

void VoiceCell::playAudio() {
    const auto settings = VoiceSettings::sharedSettings();
    if (isNamed("背课文") && settings->isInAction()) {
        return;
    }
    if (isPlaying(settings->scoreAudioPlayer())) {
        settings->scoreAudioPlayer()->stop();
    }
    // Called before the button's state is read, so whatever the listener changes already counts in
    // choosing between stop and start.
    call(autoModeCanceled_);
    if (audioBtn_->isSelected()) {
        stopPlayAudio();
    } else {
        startPlayAudio();
    }
}

void VoiceCell::startPlayAudio() {
    // A recording is stopped first, so the reference audio does not play into it.
    if (voiceBtn_->isSelected()) {
        stopVoiceEval();
    }
    const auto settings = VoiceSettings::sharedSettings();
    if (const auto& old = settings->audioPlayer()) {
        old->stop();
        settings->setAudioPlayer(nullptr);
    }
    audioBtn_->setSelected(true);
    audioLayer()->setStrokeEnd(0);
    // Adds the ring only if it is not already on this button, since resetAudioRing() takes it off
    // after each playback.
    if (audioLayer_->superlayer().get() != &audioBtn_->layer()) {
        audioBtn_->layer().addSublayer(audioLayer_);
    }
    // A file that cannot be read leaves no player: the first tick ends the playback.
    if (const auto player = AudioPlayer::createWithContentsOfFile(model_->soundFilePath)) {
        player->setNumberOfLoops(0);
        player->play();
        settings->setAudioPlayer(player);
    }
    // The row is handed over weakly, so a running timer does not keep it alive.
    GCDTimerManager::sharedInstance().scheduledDispatchTimerWithAction(
        weakCallback(weak_from_this(), [this] { audioTick(); }));
}

void VoiceCell::audioTick() {
    const auto settings = VoiceSettings::sharedSettings();
    const auto& player = settings->audioPlayer();
    // A position of 3 in a duration of 12 gives 0.25, a quarter of the ring. No player, no
    // duration and a position of 0 all give 0, which ends the playback just as reaching 1 does.
    const double progress = player && player->duration() > 0 ? player->currentTime() / player->duration() : 0;
    if (progress > 0 && progress < 1) {
        audioLayer()->setStrokeEnd(progress);
        return;
    }
    if (player) {
        player->stop();
        settings->setAudioPlayer(nullptr);
    }
    GCDTimerManager::sharedInstance().cancelTimer();
    audioBtn_->setSelected(false);
    resetAudioRing();
    // Comes last, once timer, player and ring are cleared, so a listener can start the next
    // playback without this method undoing it.
    call(audioPlayCompleted_);
}

// Does nothing unless the audio is playing. Stopping this way does not call audioPlayCompleted_,
// so listeners hear only of playbacks that ended in audioTick().
void VoiceCell::stopPlayAudio() {
    const auto settings = VoiceSettings::sharedSettings();
    if (!isPlaying(settings->audioPlayer())) {
        return;
    }
    GCDTimerManager::sharedInstance().cancelTimer();
    if (hidesMicrophoneWhenStopped()) {
        voiceBtn_->removeFromSuperview();
    }
    settings->audioPlayer()->stop();
    resetAudioRing();
    audioBtn_->setSelected(false);
}

void VoiceCell::playScoredAudio() {
    const auto settings = VoiceSettings::sharedSettings();
    if (isNamed("背课文") && settings->isInAction()) {
        return;
    }
    // The replay first asks the listener to cancel whatever it would collide with: the automatic
    // flow, the reference audio or an evaluation not yet ended.
    if (settings->isInAction() || isPlaying(settings->audioPlayer()) || !isSessionEnd_) {
        call(cancelAction_);
    }
    if (const auto& old = settings->scoreAudioPlayer()) {
        old->stop();
    }
    const auto player = AudioPlayer::createWithContentsOfFile(
        VoiceParser::recordFilePathWithAction_row(action_, rowIndex_) + ".mp3");
    if (player) {
        player->setNumberOfLoops(0);
        player->play();
    }
    // Stored even when null, so a recording that cannot be opened also clears the previous player.
    settings->setScoreAudioPlayer(player);
}

}  // namespace parlivo
