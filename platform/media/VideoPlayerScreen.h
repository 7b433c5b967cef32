#pragma once

#include <memory>

#include "platform/core/CallLog.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The platform's full-screen video screen: a black view showing its player, with a "完成"
// button that pauses the player and dismisses the screen. It records the player it is given
// and how it appears (animated or not), as the platform's screen would be asked.
class VideoPlayerScreen : public ui::ViewController {
  public:
    const std::shared_ptr<VideoPlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<VideoPlayer> player);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    // Every screen's calls, in order.
    static CallLog& callLog();

  private:
    void done();

    std::shared_ptr<VideoPlayer> player_;
    std::shared_ptr<ui::Button> doneButton_;
};

}  // namespace parlivo
