#pragma once

#include "platform/ui/ViewController.h"

namespace parlivo {

// Shows the messaging client's version.
class KOVAAboutViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("关于");
    }
};

}  // namespace parlivo
