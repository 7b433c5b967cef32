#pragma once

#include "platform/ui/ViewController.h"

namespace parlivo {

// The users the messaging user has blocked, released by a swipe, added from the friends.
class KOVABlackListViewController : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("黑名单");
    }
};

}  // namespace parlivo
