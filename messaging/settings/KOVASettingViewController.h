#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo {

// The messaging settings: the account, alerts, the no-disturb period and clearing the records.
class KOVASettingViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("设置");
    }
};

}  // namespace parlivo
