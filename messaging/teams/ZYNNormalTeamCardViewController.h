#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/im/ImTeam.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The card of a discussion group (team type 0), titled by its name; the client may have no record
// of the team.
class ZYNNormalTeamCardViewController : public ui::ViewController {
  public:
    explicit ZYNNormalTeamCardViewController(std::optional<ImTeam> team) : team_(std::move(team)) {}
    static std::shared_ptr<ZYNNormalTeamCardViewController> initWithTeam(std::optional<ImTeam> team) {
        return std::make_shared<ZYNNormalTeamCardViewController>(std::move(team));
    }

    const std::optional<ImTeam>& team() const { return team_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle(team_ ? team_->teamName : std::string());
    }

  private:
    std::optional<ImTeam> team_;
};

}  // namespace parlivo
