#pragma once

#include "platform/media/VideoPlayerScreen.h"

namespace parlivo {

// The video of a page menu's animation item, full screen; its time counts as video time while
// it is on show.
class VideoPlayerViewController : public VideoPlayerScreen {
  public:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace parlivo
