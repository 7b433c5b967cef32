#pragma once

#include "platform/ui/ViewController.h"

namespace parlivo {

// The teams the user belongs to, of one type; a tap opens the team's chat.
class KOVATeamListViewController : public ui::ViewController {};

// The discussion groups.
class KOVANormalTeamListViewController : public KOVATeamListViewController {
  public:
    void viewDidLoad() override {
        KOVATeamListViewController::viewDidLoad();
        setTitle("讨论组");
    }
};

// The class groups.
class KOVAAdvancedTeamListViewController : public KOVATeamListViewController {
  public:
    void viewDidLoad() override {
        KOVATeamListViewController::viewDidLoad();
        setTitle("班课群");
    }
};

}  // namespace parlivo
