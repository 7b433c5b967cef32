#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The voice settings, the right drawer of the voice evaluation screen.
class VoiceSettingsViewController : public BaseViewController {
  public:
    VoiceSettingsViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    void viewDidLoad() override;
};

}  // namespace parlivo
