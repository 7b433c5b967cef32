#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/search/KOVASearchLocalHistoryObject.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class PullDownRefresh;

namespace ui {
class Label;
class SearchDisplayController;
}  // namespace ui

// "搜索": finds the user's friends and teams by id or name on the device (a friend by its profile
// nickname, never by the alias its row shows), over the lists as they were when the screen
// opened. While typing, the search display offers one entrance row repeating the keyword; a
// search shows the teams, then the friends; choosing one opens its chat.
class MessageSearchFriendController : public WithScreenRequests<ui::ViewController>,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::SearchBarDelegate,
                                      public ui::InterfaceRotationObserver {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBar_textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    // A turn while the user types closes the search display without a search.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                               int section) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForFooterInSection(ui::TableView& tableView,
                                                               int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void prepareMember();
    bool isResults(const ui::TableView& tableView) const;
    bool sectionHasResults(int section) const;
    KOVASearchLocalHistoryObject entrance() const;
    void search();
    void showSearchData(const std::optional<std::string>& keyword);
    void onPull2Refresh();
    void openChat(const ui::IndexPath& indexPath);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::SearchDisplayController> searchDisplayVC_;
    std::shared_ptr<PullDownRefresh> refresh_;
    std::shared_ptr<ui::Label> noResultTip_;
    std::optional<std::string> keyWord_;
    std::vector<ImUser> contactor_member_;
    std::vector<ImTeam> group_member_;
    std::vector<ImTeam> searched_groupArray_;
    std::vector<ImUser> searched_memberArray_;
};

}  // namespace parlivo
