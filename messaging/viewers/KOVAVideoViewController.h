#pragma once

#include <memory>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class NavigationController;
}

class ImVideoObject;
class VideoPlayer;
struct Notification;

// A video message full screen: the file is downloaded when it is not on the device yet (the
// activity HUD showing the progress), then played under the bars, which a tap on the picture
// brings back by pausing. Leaving the screen stops the player; destroying it cancels a
// download still running.
class KOVAVideoViewController : public WithScreenRequests<ui::ViewController> {
  public:
    static std::shared_ptr<KOVAVideoViewController> initWithVideoObject(
        std::shared_ptr<ImVideoObject> videoObject);
    ~KOVAVideoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Hides or shows the status and navigation bars together; a stack whose delegate is a
    // KOVANavigationHandler has its edge pan off while they are hidden.
    void topStatusUIHidden(bool isHidden);

    const std::shared_ptr<ImVideoObject>& videoObject() const { return videoObject_; }
    // Made when playback starts; null until then.
    const std::shared_ptr<VideoPlayer>& moviePlayer() const { return moviePlayer_; }

  private:
    void startDownload();
    void startPlay();
    void observePlayer();
    void onTap();
    void playbackStateChanged();
    void playbackFinished(const Notification& notification);
    void setBarsHidden(bool isHidden, const std::shared_ptr<ui::NavigationController>& navigation);
    // Shows the bars of the stack being left once the screen is off it: at once on a standard
    // pop, at the end of the transition on a stack whose delegate animates it.
    void showBarsOnceOffTheStack();

    std::shared_ptr<ImVideoObject> videoObject_;
    std::shared_ptr<VideoPlayer> moviePlayer_;
    std::weak_ptr<ui::NavigationController> leavingStack_;
};

}  // namespace parlivo
