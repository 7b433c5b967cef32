#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/search/KOVASearchLocalHistoryObject.h"
#include "platform/im/ImMessageSearchOption.h"
#include "platform/im/ImSession.h"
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

// Searches the messages of one conversation stored on the device: by their text as typed, or by
// senders whose display name holds the keyword; ten at a time, a pull-down fetching the page
// before the first row and the footer the page after the last. Paging works from a result
// page's arrival until the user types again, and does nothing before a first search.
class KOVASessionLocalHistoryViewController : public WithScreenRequests<ui::ViewController>,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate,
                                              public ui::SearchBarDelegate,
                                              public ui::InterfaceRotationObserver {
  public:
    explicit KOVASessionLocalHistoryViewController(ImSession session) : session_(std::move(session)) {}
    static std::shared_ptr<KOVASessionLocalHistoryViewController> initWithSession(const ImSession& session) {
        return std::make_shared<KOVASessionLocalHistoryViewController>(session);
    }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBar_textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    // A turn while the user types closes the search display without a search.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void prepareMember();
    // The accounts of `users` whose display name holds the keyword, case and diacritics ignored.
    static std::vector<std::string> searchUsersByKeyword(const std::string& keyword,
                                                         const std::vector<std::string>& users);
    std::vector<KOVASearchLocalHistoryObject> fetchData(const ui::TableView& tableView) const;
    void search();
    // One page: appended after the rows, or put before them.
    void showSearchData(const ImMessageSearchOption& option, bool loadMore);
    void showPage(std::vector<std::shared_ptr<ImMessage>> messages, bool loadMore);
    void onPull2Refresh();
    void loadMore();
    // Paging acts from a result page's arrival until the user types again.
    bool canPage() const;
    std::shared_ptr<ui::View> tableFooterView();

    ImSession session_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::SearchDisplayController> searchDisplayVC_;
    std::shared_ptr<PullDownRefresh> refresh_;
    std::shared_ptr<ui::Label> noResultTip_;
    std::optional<std::string> keyWord_;
    std::vector<KOVASearchLocalHistoryObject> data_;
    std::optional<ImMessageSearchOption> lastOption_;
    std::vector<std::string> members_;
};

}  // namespace parlivo
