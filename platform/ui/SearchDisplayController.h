#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace parlivo::ui {

class SearchBar;
class ViewController;

// The results of a search while it is typed, over a search bar and the screen that holds it
// (the contents controller). Editing the bar makes the display active; while active and the
// bar holds text, its own results table covers the contents controller's view below the bar
// and is reloaded after every change of the text. The bar shows its cancel button while the
// display is active. Deactivating takes the table away and ends the bar's editing; the bar
// keeps its text (its cancel button empties it). Animations complete at once.
class SearchDisplayController : public std::enable_shared_from_this<SearchDisplayController> {
  public:
    static std::shared_ptr<SearchDisplayController> initWithSearchBar_contentsController(
        const std::shared_ptr<SearchBar>& searchBar,
        const std::shared_ptr<ViewController>& contentsController);

    const std::shared_ptr<SearchBar>& searchBar() const { return searchBar_; }
    std::shared_ptr<ViewController> searchContentsController() const { return contents_.lock(); }
    const std::shared_ptr<TableView>& searchResultsTableView() const { return results_; }
    void setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate);

    bool isActive() const { return active_; }
    void setActive(bool active) { setActive_animated(active, false); }
    void setActive_animated(bool active, bool animated);

  private:
    friend class SearchBar;
    SearchDisplayController(std::shared_ptr<SearchBar> searchBar, std::weak_ptr<ViewController> contents);
    void searchBarDidBeginEditing();
    void searchBarTextDidChange();
    // Shows the results table while active with text, over the contents below the bar.
    void placeResults();

    std::shared_ptr<SearchBar> searchBar_;
    std::weak_ptr<ViewController> contents_;
    std::shared_ptr<TableView> results_;
    bool active_ = false;
};

}  // namespace parlivo::ui
