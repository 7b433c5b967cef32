#include "voice/VoiceSettingsViewController.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void VoiceSettingsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderNavBar();
    setTitle("设置");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

}  // namespace parlivo
