#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/teamcard/ChatKitTeamCardRow.h"
#include "platform/im/ImTeam.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImTeamService;

// What the class-group and discussion-group cards share: the team, a table of row sections
// (headers 0 points above the first, 20 above the others), a selected row running its named
// operation unless disabled, the common row and the prompts.
class ZYNTeamCardViewController : public WithScreenRequests<ui::ViewController>,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    using Sections = std::vector<std::vector<ChatKitTeamCardRow>>;

    explicit ZYNTeamCardViewController(ImTeam team) : team_(std::move(team)) {}

    const ImTeam& team() const { return team_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const Sections& bodyData() const { return bodyData_; }
    std::optional<ChatKitTeamCardRow> bodyDataAtIndexPath(const ui::IndexPath& indexPath) const;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                               int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    // The card's operation of the given name, as a row names it.
    virtual void runAction(const std::string& action) = 0;

    // A plain table filling the view, without separators, on the cards' background.
    void addTableView();
    // The title left and the subtitle right, a disclosure indicator unless disabled, and a
    // line along the bottom from 15 points in.
    std::shared_ptr<ui::TableViewCell> builidCommonCell(const ChatKitTeamCardRow& row, bool lineHidden);
    // The thin line along a cell's bottom edge.
    static void addBottomLine(ui::TableViewCell& cell, bool hidden);

    // An alert with `prompt`, "取消" and "确认" and one empty text field; `confirmed` gets a
    // text that is not empty.
    void askText(const std::string& prompt, std::function<void(const std::string& text)> confirmed);
    // An alert with `prompt`, "取消" and "确认".
    void askConfirmation(const std::string& prompt, std::function<void()> confirmed);

    // After the user has left the team: back to the messaging home on the stack, else the root.
    void popToMessageHome();

    static ImTeamService& teamService();
    static std::string currentAccount();

    ImTeam team_;
    Sections bodyData_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
