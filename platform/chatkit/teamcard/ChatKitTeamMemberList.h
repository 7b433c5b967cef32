/*
 * Declares a screen that is both a view controller and the data source of its own table. It is
 * given the team and members when created, and serves rows from them once the view has loaded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImTeam.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "群成员": every member of a team with the kit's name for it and its role.
class ChatKitTeamMemberList : public ui::ViewController, public ui::TableViewDataSource {
  public:
    // Both arguments are taken by value and moved in, so later changes to the caller's list do not
    // reach this screen.
    ChatKitTeamMemberList(ImTeam team, std::vector<ImTeamMember> members)
        : team_(std::move(team)), members_(std::move(members)) {}
    static std::shared_ptr<ChatKitTeamMemberList> initWithTeam_members(
        const ImTeam& team, const std::vector<ImTeamMember>& members);

    void viewDidLoad() override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const ImTeam& team() const { return team_; }

  private:
    ImTeam team_;
    std::vector<ImTeamMember> members_;
    // Null until viewDidLoad creates it.
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
