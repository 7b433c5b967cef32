#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo {

// Finds a class group by its number to apply to it.
class KOVASearchTeamViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("搜索加入群组");
    }
};

}  // namespace parlivo
