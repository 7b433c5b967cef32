#pragma once

#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace parlivo {

// The first launch's three welcome pictures, swiped through one page at a time; on the third
// a transparent button over the picture hands the window over to the main tab bar for good.
class WelcomeController : public BaseViewController, public ui::ScrollViewDelegate {
  public:
    // The user-defaults boolean the start-up reads: YES once the welcome screens were passed.
    static constexpr const char* kEverLaunchedKey = "everLaunched";

    void viewDidLoad() override;

    // The resource name of picture `number` (1 to 3) for the main screen's display mode.
    std::string welcomeImgS(int number) const;
    // The same for a display mode in pixels.
    static std::string welcomeImageNameForMode(ui::Size mode, int number);

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // Records the launch and makes the main tab bar the window's root.
    void gotoMainAppAction();
    // Slides the pictures down out of sight over three seconds, then hands over.
    void scrollViewDisappear();

    int count() const { return count_; }
    const std::shared_ptr<ui::ScrollView>& scrollerView() const { return scrollerView_; }
    const std::shared_ptr<ui::Button>& endWelcomeBtn() const { return endWelcomeBtn_; }
    // The page indicator; it follows the pictures but is never put on screen.
    const std::shared_ptr<ui::PageControl>& control() const { return control_; }

  private:
    int count_ = 0;
    std::shared_ptr<ui::ScrollView> scrollerView_;
    std::shared_ptr<ui::Button> endWelcomeBtn_;
    std::shared_ptr<ui::PageControl> control_;
};

}  // namespace parlivo
