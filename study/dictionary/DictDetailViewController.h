#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// A bare screen of the dictionary: the standard bar and the title "词典", no content.
class DictDetailViewController : public BaseViewController {
  public:
    void viewDidLoad() override;
};

}  // namespace parlivo
