#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The module download manager, by name: a titled screen with the standard bar and back arrow
// for its openers, until its lists and download queue are built.
class V3_DownloadManagerControl : public BaseViewController {
  public:
    void viewDidLoad() override;
};

}  // namespace parlivo
