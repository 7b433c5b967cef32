/*
 * Plays one sound file and keeps the slider, time labels and play button in step with it.
 * setPlayPath makes the player and starts a repeating timer; each tick runs playProgress, which
 * reads the player and rewrites the controls. Sound starts only with play(), the button or the end
 * of a drag. A drag halts timer and sound, and its end seeks, plays and starts the timer again.
 * setUp must have built the controls first, as the other methods write to them directly.
 */
#include "study/AudioPlayerView.h"

#include <cstdio>

#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"

namespace parlivo {

AudioPlayerView::AudioPlayerView(const ui::Rect& frame) : ui::View(frame) {}

AudioPlayerView::~AudioPlayerView() {
    stopTimer();
}

// Most offsets and sizes are shares of a 768 by 1024 screen. The targets need a view that already
// has a shared owner: in the constructor weak_from_this() would still be empty.
void AudioPlayerView::setUp() {
    ui::View::setUp();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double W = screen.width;
    const double H = screen.height;
    const double width = bounds().size.width;
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::clearColor());

    // Added first, so it lies below the controls; the half-transparent black belongs to this view
    // alone and leaves them at full opacity.
    viewSliderBg_ = ui::View::create({0, 0, W, bounds().size.height});
    viewSliderBg_->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.5));
    addSubview(viewSliderBg_);

    sliderProgress_ = ui::Slider::create({W * 90 / 768, H * 25 / 1024, width - W * 180 / 768, H * 20 / 1024});
    sliderProgress_->setMinimumValue(0);
    sliderProgress_->setMaximumValue(1);
    sliderProgress_->setValue(0);
    sliderProgress_->setThumbImage_forState(ui::Image::imageNamed("player_audio_slider_thumbIcon"),
                                            ui::ControlStateNormal);
    sliderProgress_->addTarget(weak_from_this(), ui::TouchDown,
                               [this](ui::Control&) { sliderProgressEnterDrag(); });
    // A finger may slide off before it lifts, so releases inside and outside both end the drag;
    // otherwise the timer would stay stopped.
    sliderProgress_->addTarget(weak_from_this(), ui::TouchUpInside | ui::TouchUpOutside,
                               [this](ui::Control&) { sliderProgressExitDrag(); });
    addSubview(sliderProgress_);

    const ui::Font font = ui::Font::systemFontOfSize(H >= 1024 ? 15 : 12);
    const auto timeLabel = [&](const ui::Rect& frame) {
        return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            frame, ui::Color::clearColor(), ui::Color::whiteColor(), font, ui::TextAlignment::Center, "0:00");
    };
    lbCurrentTime_ = timeLabel({0, H * 20 / 1024, W * 90 / 768, H * 30 / 1024});
    addSubview(lbCurrentTime_);
    lbTotalTime_ = timeLabel({width - W * 90 / 768, H * 20 / 1024, W * 90 / 768, H * 30 / 1024});
    addSubview(lbTotalTime_);

    const double side = W * 50 / 768;
    btnPlay_ = ui::Button::buttonWithType(ui::Button::Type::Custom);
    // On a 768-wide screen play spans 100 to 50 left of the centre and stop 50 to 100 right of it.
    btnPlay_->setFrame({width / 2 - W * 100 / 768, H * 65 / 1024, side, side});
    btnPlay_->setBackgroundColor(ui::Color::clearColor());
    // The pause image while the sound plays, the play image otherwise.
    btnPlay_->setBackgroundImage_forState(ui::Image::imageNamed("player_audio_pause"),
                                          ui::ControlStateNormal);
    btnPlay_->setBackgroundImage_forState(ui::Image::imageNamed("player_audio_play"),
                                          ui::ControlStateSelected);
    btnPlay_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnPlayAction(); });
    addSubview(btnPlay_);
    btnStop_ = ui::Button::buttonWithType(ui::Button::Type::Custom);
    btnStop_->setFrame({width / 2 + W * 50 / 768, H * 65 / 1024, side, side});
    btnStop_->setBackgroundColor(ui::Color::clearColor());
    btnStop_->setBackgroundImage_forState(ui::Image::imageNamed("player_audio_stop"), ui::ControlStateNormal);
    btnStop_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnStopAction(); });
    addSubview(btnStop_);
}

void AudioPlayerView::setPlayPath(const std::string& path) {
    if (avPlayer_) {
        avPlayer_->stop();
        avPlayer_.reset();
    }
    avPlayer_ = AudioPlayer::createWithContentsOfFile(path);
    if (avPlayer_) {
        avPlayer_->setNumberOfLoops(0);
        avPlayer_->prepareToPlay();
        avPlayer_->setDelegate(std::static_pointer_cast<AudioPlayerView>(shared_from_this()));
    }
    startTimer();
    // The cast drops fractions: 65.9 seconds shows as 1:05.
    lbTotalTime_->setText(
        getTimeDescriptionWithSeconds(avPlayer_ ? static_cast<int>(avPlayer_->duration()) : 0));
}

void AudioPlayerView::play() {
    if (avPlayer_) {
        avPlayer_->play();
    }
}

void AudioPlayerView::pause() {
    if (avPlayer_) {
        avPlayer_->pause();
    }
}

void AudioPlayerView::stop() {
    // After this, play() and pause() do nothing until setPlayPath makes a new player.
    stopTimer();
    if (avPlayer_) {
        avPlayer_->stop();
        avPlayer_.reset();
    }
}

void AudioPlayerView::btnPlayAction() {
    // Selected means the play image, so a tap on it clears the state and plays. The last call then
    // sets the state from the player itself, which corrects the button if the sound did not start.
    btnPlay_->setSelected(!btnPlay_->isSelected());
    if (btnPlay_->isSelected()) {
        pause();
    } else {
        play();
    }
    resetPlayButton();
}

void AudioPlayerView::btnStopAction() {
    stop();
    removeFromSuperview();
}

void AudioPlayerView::sliderProgressEnterDrag() {
    // A running timer would pull the thumb back to the playing position during the drag. With no
    // ticks coming, the button is refreshed by hand.
    stopTimer();
    pause();
    resetPlayButton();
}

// The end of a drag always plays, also after a pause.
void AudioPlayerView::sliderProgressExitDrag() {
    if (avPlayer_) {
        // The slider holds a fraction of the duration: 0.25 of a 200-second sound seeks to second
        // 50.
        avPlayer_->setCurrentTime(sliderProgress_->value() * avPlayer_->duration());
    }
    resetLabelCurrentTime();
    play();
    startTimer();
}

void AudioPlayerView::playProgress() {
    const double duration = avPlayer_ ? avPlayer_->duration() : 0;
    // The duration is 0 without a player, so the test prevents both a division by zero and a null
    // access.
    sliderProgress_->setValue(duration > 0 ? static_cast<float>(avPlayer_->currentTime() / duration) : 0);
    resetLabelCurrentTime();
    resetPlayButton();
}

void AudioPlayerView::resetLabelCurrentTime() {
    lbCurrentTime_->setText(
        getTimeDescriptionWithSeconds(avPlayer_ ? static_cast<int>(avPlayer_->currentTime()) : 0));
}

void AudioPlayerView::resetPlayButton() {
    btnPlay_->setSelected(!(avPlayer_ && avPlayer_->isPlaying()));
}

std::string AudioPlayerView::getTimeDescriptionWithSeconds(int seconds) {
    char text[32];
    // 3599 gives 59:59 and 3725 gives 1:02:05.
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

void AudioPlayerView::audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) {
    (void)flag;
    // The player is kept, so the sound can be played again; the next tick finds it silent and
    // shows the play image.
    player.stop();
}

void AudioPlayerView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // No superview means the bar was taken away. The timer starts again only through setPlayPath
    // or the end of a drag.
    if (!superview()) {
        stopTimer();
    }
    Analytics::sharedInstance()->trackEventWhileShown(LearningRecordTypeAudio, superview() != nullptr);
}

void AudioPlayerView::startTimer() {
    stopTimer();
    // A strong pointer here would keep the view alive as long as the timer holds the callback, and
    // the destructor could not run to stop it.
    timer_ = Timer::scheduled(0.1, true, [weak = weak_from_this()](Timer&) {
        if (const auto self = std::static_pointer_cast<AudioPlayerView>(weak.lock())) {
            self->playProgress();
        }
    });
}

void AudioPlayerView::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

}  // namespace parlivo
