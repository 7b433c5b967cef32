#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The messaging home, root of the messaging tab.
class MessageController : public BaseViewController {
  public:
    void viewDidLoad() override;
};

}  // namespace parlivo
