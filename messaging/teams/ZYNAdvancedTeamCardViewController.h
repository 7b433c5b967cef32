#pragma once

#include <memory>
#include <utility>

#include "platform/im/ImTeam.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The card of a class group (team type 1), titled by its name.
class ZYNAdvancedTeamCardViewController : public ui::ViewController {
  public:
    explicit ZYNAdvancedTeamCardViewController(ImTeam team) : team_(std::move(team)) {}
    static std::shared_ptr<ZYNAdvancedTeamCardViewController> initWithTeam(ImTeam team) {
        return std::make_shared<ZYNAdvancedTeamCardViewController>(std::move(team));
    }

    const ImTeam& team() const { return team_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle(team_.teamName);
    }

  private:
    ImTeam team_;
};

}  // namespace parlivo
