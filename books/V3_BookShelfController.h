#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// "我的书架": the books on the user's shelf.
class V3_BookShelfController : public BaseViewController {
  public:
    V3_BookShelfController();
    void viewDidLoad() override;
};

}  // namespace parlivo
