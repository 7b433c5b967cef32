/*
 * Drives a list's paging: a pull becomes a numbered request for a page, and its reply updates the
 * table, the two controls and the empty view. At most one request counts as in flight, the newest;
 * replies to older ones are expected to be filtered out before they reach pageArrived or
 * pageFailed.
 */
#include "foundation/PagedList.h"

#include <algorithm>

#include "platform/core/WeakCallback.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

void PagedListPaging::attach(const ui::ViewController& screen, std::shared_ptr<ui::TableView> table,
                             SendPage sendPage) {
    // The callbacks hold a bare `this` guarded by the screen's lifetime, so the list must live as
    // long as the screen.
    auto refreshControl =
        PullDownRefresh::attachTo(table, weakCallback(screen.weak_from_this(), [this] { refresh(); }));
    auto loadMoreControl =
        PullUpLoadMore::attachTo(table, weakCallback(screen.weak_from_this(), [this] { loadMore(); }));
    attachToControls(std::move(table), std::move(refreshControl), std::move(loadMoreControl),
                     std::move(sendPage));
}

void PagedListPaging::attachToControls(std::shared_ptr<ui::TableView> table,
                                       std::shared_ptr<PullDownRefresh> refreshControl,
                                       std::shared_ptr<PullUpLoadMore> loadMoreControl, SendPage sendPage) {
    table_ = std::move(table);
    refresh_ = std::move(refreshControl);
    loadMore_ = std::move(loadMoreControl);
    sendPage_ = std::move(sendPage);
}

void PagedListPaging::refresh() {
    // The superseded load-more's reply will be dropped, so nothing else would stop its control.
    if (inFlight_ && sending_.loadingMore) {
        loadMore_->endRefreshing();
    }
    page_ = 1;
    loadMore_->resetNoMoreData();
    send(false);
}

void PagedListPaging::loadMore() {
    if (inFlight_) {
        // A pending load-more ends the control itself when its reply comes; during a refresh this
        // pull has to be ended here.
        if (!sending_.loadingMore) {
            loadMore_->endRefreshing();
        }
        return;
    }
    ++page_;
    send(true);
}

void PagedListPaging::send(bool loadingMore) {
    // The ticket must change before sendPage_ runs, because reply() copies it while the request is
    // being built.
    sending_ = {sending_.number + 1, loadingMore};
    inFlight_ = true;
    sendPage_(page_);
}

void PagedListPaging::pageArrived(const Ticket& ticket, std::size_t rowsInPage, std::size_t rows,
                                  std::optional<std::int64_t> total) {
    inFlight_ = false;
    table_->reloadData();
    const bool allLoaded = total && static_cast<std::int64_t>(rows) >= *total;
    if (ticket.loadingMore) {
        if (rowsInPage == 0 || allLoaded) {
            loadMore_->endRefreshingWithNoMoreData();
        } else {
            loadMore_->endRefreshing();
        }
    } else {
        refresh_->endRefreshing();
        if (allLoaded) {
            loadMore_->endRefreshingWithNoMoreData();
        }
    }
    shown(rows);
}

void PagedListPaging::pageFailed(const Ticket& ticket, std::size_t rows) {
    inFlight_ = false;
    if (ticket.loadingMore) {
        // If page 3 fails, the counter returns to 2 and the next pull asks for 3.
        page_ = std::max(page_ - 1, 1);
        loadMore_->endRefreshing();
    } else {
        refresh_->endRefreshing();
    }
    shown(rows);
}

void PagedListPaging::shown(std::size_t rows) const {
    if (emptyView_) {
        emptyView_->setHidden(rows != 0);
    }
    if (onShown_) {
        onShown_();
    }
}

}  // namespace parlivo
