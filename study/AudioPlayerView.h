#pragma once

#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

namespace parlivo {

// The audio bar at the bottom of the page area: plays one sound of a page menu with a progress
// slider that seeks, the elapsed and the total time, play/pause and stop. While it is on
// screen, time of the kind "audio" counts. Its progress timer runs only while it has a player
// and a superview.
class AudioPlayerView : public ui::View, public AudioPlayerDelegate {
  public:
    explicit AudioPlayerView(const ui::Rect& frame);
    ~AudioPlayerView() override;
    std::string kindName() const override { return "AudioPlayerView"; }

    const std::shared_ptr<AudioPlayer>& avPlayer() const { return avPlayer_; }
    const std::shared_ptr<ui::Slider>& sliderProgress() const { return sliderProgress_; }
    const std::shared_ptr<ui::Label>& lbCurrentTime() const { return lbCurrentTime_; }
    const std::shared_ptr<ui::Label>& lbTotalTime() const { return lbTotalTime_; }
    const std::shared_ptr<ui::Button>& btnPlay() const { return btnPlay_; }
    const std::shared_ptr<ui::Button>& btnStop() const { return btnStop_; }
    bool isTicking() const { return timer_ && timer_->isValid(); }

    void setPlayPath(const std::string& path);
    void play();
    void pause();
    void stop();
    void btnPlayAction();
    void btnStopAction();
    void sliderProgressEnterDrag();
    void sliderProgressExitDrag();
    void playProgress();
    void resetLabelCurrentTime();
    void resetPlayButton();
    // "m:ss" below an hour, "h:mm:ss" from an hour on.
    static std::string getTimeDescriptionWithSeconds(int seconds);

    void audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) override;
    void didMoveToSuperview() override;

  protected:
    void setUp() override;

  private:
    void startTimer();
    void stopTimer();

    std::shared_ptr<AudioPlayer> avPlayer_;
    std::shared_ptr<ui::Slider> sliderProgress_;
    std::shared_ptr<ui::View> viewSliderBg_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<ui::Label> lbCurrentTime_;
    std::shared_ptr<ui::Label> lbTotalTime_;
    std::shared_ptr<ui::Button> btnPlay_;
    std::shared_ptr<ui::Button> btnStop_;
};

}  // namespace parlivo
