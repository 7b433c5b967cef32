#pragma once

#include "messaging/settings/profile/KOVATextFieldSettingViewController.h"

namespace parlivo {

// The own nickname: 13 units, never empty, its success toast on the editor before it leaves.
class KOVANickNameSettingViewController : public KOVATextFieldSettingViewController {
  public:
    KOVANickNameSettingViewController();
};

// The own signature: 30 units; the success toast on the screen left on top.
class KOVASignSettingViewController : public KOVATextFieldSettingViewController {
  public:
    KOVASignSettingViewController();
};

// The own mobile number: 13 units of any kind; the success toast on the navigation stack.
class KOVAMobileSettingViewController : public KOVATextFieldSettingViewController {
  public:
    KOVAMobileSettingViewController();
};

// The own e-mail address: 30 units of any form; the success toast on the screen left on top.
class KOVAEmailSettingViewController : public KOVATextFieldSettingViewController {
  public:
    KOVAEmailSettingViewController();
};

}  // namespace parlivo
