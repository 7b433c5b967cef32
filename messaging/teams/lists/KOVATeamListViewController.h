#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImTeamService;

// The teams the user belongs to, of one type, in the team service's order; a tap opens the
// team's chat. The list follows the service's team events from the view's loading on.
class KOVATeamListViewController : public WithScreenRequests<ui::ViewController>,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ImTeamObserver {
  public:
    ~KOVATeamListViewController() override;

    void viewDidLoad() override;

    // The teams to list: every team of the screen's type; none for a screen of no type.
    virtual std::vector<ImTeam> fetchTeams();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<ImTeam>& myTeams() const { return myTeams_; }

    void onTeamAdded(const ImTeam& team) override;
    void onTeamUpdated(const ImTeam& team) override;
    void onTeamRemoved(const ImTeam& team) override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    // The team type the screen lists (ImTeamType); none lists nothing.
    virtual std::optional<int> teamType() const { return std::nullopt; }

  private:
    // A team of the screen's type is fetched again; the table is reloaded in any case.
    void teamChanged(const ImTeam& team);

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<ImTeam> myTeams_;
    std::weak_ptr<ImTeamService> observed_;  // from the view's loading on
};

// The discussion groups.
class KOVANormalTeamListViewController : public KOVATeamListViewController {
  public:
    void viewDidLoad() override;

  protected:
    std::optional<int> teamType() const override;
};

// The class groups.
class KOVAAdvancedTeamListViewController : public KOVATeamListViewController {
  public:
    void viewDidLoad() override;

  protected:
    std::optional<int> teamType() const override;
};

}  // namespace parlivo
