#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo {

// The contacts page: the friends by initial under the utility rows. The messaging home holds it as
// its right-hand page.
class KOVAContactViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("通讯录");
    }
};

}  // namespace parlivo
