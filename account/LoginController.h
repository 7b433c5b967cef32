#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The sign-in screen, laid over the window in its own navigation controller.
class LoginController : public BaseViewController {
  public:
    void viewDidLoad() override;
};

}  // namespace parlivo
