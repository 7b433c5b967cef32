#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo {

// Looks an account up by its login name to befriend it.
class KOVAContactAddFriendViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("添加好友");
    }
};

}  // namespace parlivo
