/*
 * Shows a table of results over a controller's view while a search is active and the bar holds
 * text. Changes of activation and of text both lead to placeResults, which inserts, resizes or
 * removes the table. The display owns the bar but the bar refers back weakly, so whoever creates
 * the display must keep it.
 */
#include "platform/ui/SearchDisplayController.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

std::shared_ptr<SearchDisplayController> SearchDisplayController::initWithSearchBar_contentsController(
    const std::shared_ptr<SearchBar>& searchBar, const std::shared_ptr<ViewController>& contentsController) {
    std::shared_ptr<SearchDisplayController> display(
        new SearchDisplayController(searchBar, contentsController));
    searchBar->display_ = display;
    return display;
}

SearchDisplayController::SearchDisplayController(std::shared_ptr<SearchBar> searchBar,
                                                 std::weak_ptr<ViewController> contents)
    : searchBar_(std::move(searchBar)), contents_(std::move(contents)), results_(TableView::create()) {}

void SearchDisplayController::setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    results_->setDataSource(std::move(dataSource));
}

void SearchDisplayController::setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    results_->setDelegate(std::move(delegate));
}

void SearchDisplayController::setActive_animated(bool active, bool) {
    if (active == active_) {
        return;
    }
    // Set before the calls below, so a callback that asks for the same state again returns at
    // once.
    active_ = active;
    searchBar_->setShowsCancelButton(active);
    if (!active) {
        searchBar_->resignFirstResponder();
    }
    placeResults();
}

void SearchDisplayController::searchBarDidBeginEditing() {
    setActive(true);
}

void SearchDisplayController::searchBarTextDidChange() {
    placeResults();
    if (active_) {
        results_->reloadData();
    }
}

void SearchDisplayController::placeResults() {
    const auto contents = contents_.lock();
    if (!active_ || searchBar_->text().empty() || !contents) {
        results_->removeFromSuperview();
        return;
    }
    const auto& view = contents->view();
    const auto bar = searchBar_->convertRect_toView(searchBar_->bounds(), view.get());
    const auto area = view->bounds();
    // The table fills what is visible below the bar, even in a scrolled view: with the view's
    // origin at -64, a height of 568 and the bar ending at 44, top is 108 and the table 460 high.
    const double top = bar.maxY() - area.origin.y;
    results_->setFrame({area.origin.x, area.origin.y + top, area.size.width, area.size.height - top});
    // Only a table not yet in this view is added and reloaded; otherwise just its frame changes.
    if (results_->superview().get() != view.get()) {
        view->addSubview(results_);
        results_->reloadData();
    }
}

}  // namespace parlivo::ui
