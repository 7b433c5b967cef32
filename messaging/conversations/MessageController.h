#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The messaging home, root of the messaging tab.
class MessageController : public BaseViewController {
  public:
    void viewDidLoad() override;
    // The messaging home leaves its stack without animation.
    bool willBePoppedAnimated(bool) override { return false; }
};

}  // namespace parlivo
