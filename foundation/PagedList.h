#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/ScreenRequests.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"

namespace parlivo {

// The paging of a list screen, whatever its rows: the page counter, the pull-down refresh and
// pull-up load-more controls on the table, the no-more-data state and the empty-list view.
//
// A refresh asks for page 1 and resets the no-more-data state; a load-more asks for the next
// page. A page that is refused or does not come steps the counter back, so the next pull-up
// asks for the same page again; the rows stay. The list has no more data when a load-more
// brings an empty page, or when it holds as many rows as the server's total.
//
// Stale replies: a refresh supersedes whatever is in flight, and the older reply is dropped
// whole (no rows, no tip); a pull-up while a refresh is in flight sends nothing, since its
// page would follow rows that are about to be replaced.
class PagedListPaging {
  public:
    using SendPage = std::function<void(std::int32_t page)>;

    PagedListPaging() = default;
    PagedListPaging(const PagedListPaging&) = delete;
    PagedListPaging& operator=(const PagedListPaging&) = delete;

    // Puts the controls on the table; their pulls run while the screen lives. `sendPage` sends
    // the request for a page, with `reply(...)` of the list as its reply handling.
    void attach(const ui::ViewController& screen, std::shared_ptr<ui::TableView> table, SendPage sendPage);
    // For a list view that puts its own controls on its table and reports their pulls to its
    // owner, who calls refresh() and loadMore().
    void attachToControls(std::shared_ptr<ui::TableView> table,
                          std::shared_ptr<PullDownRefresh> refreshControl,
                          std::shared_ptr<PullUpLoadMore> loadMoreControl, SendPage sendPage);
    // Shown while the list has no rows, from the first reply on; hidden once rows come.
    void setEmptyView(std::shared_ptr<ui::View> view) { emptyView_ = std::move(view); }
    // Runs after every page that arrived or failed (not after a stale one), once the rows are
    // in place: for a view that shows the list's rows by itself.
    void setOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }

    void refresh();
    void loadMore();

    // The page asked for last (1 before any).
    std::int32_t page() const { return page_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refresh_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMore_; }

  protected:
    ~PagedListPaging() = default;

    // Which request a reply answers.
    struct Ticket {
        std::uint64_t number = 0;
        bool loadingMore = false;
    };
    const Ticket& sending() const { return sending_; }
    bool isCurrent(const Ticket& ticket) const { return ticket.number == sending_.number; }
    // After the rows of an arrived page were put in place.
    void pageArrived(const Ticket& ticket, std::size_t rowsInPage, std::size_t rows,
                     std::optional<std::int64_t> total);
    void pageFailed(const Ticket& ticket, std::size_t rows);

  private:
    void send(bool loadingMore);
    void shown(std::size_t rows) const;

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<PullDownRefresh> refresh_;
    std::shared_ptr<PullUpLoadMore> loadMore_;
    std::shared_ptr<ui::View> emptyView_;
    std::function<void()> onShown_;
    SendPage sendPage_;
    std::int32_t page_ = 1;
    Ticket sending_;
    bool inFlight_ = false;
};

// A paged list of rows of one kind, kept by its screen as a member; tests/app/
// ExamplePagedListScreen_test.cpp is a whole screen on it:
//
//     classes_.attach(*this, table_, [this](std::int32_t page) {
//         requests().send(NetworkServiceClass::requestClassGetListWithPage_rows_success_failure,
//                         page, kRows,
//                         classes_.reply([](const std::shared_ptr<ModelClassList>& list) {
//                             return Classes::Page{list->classList, list->total};
//                         }).orTip("加载失败"));
//     });
//     classes_.refresh();
//
// The table's data source reads `rows()`.
template <class Row>
class PagedList : public PagedListPaging {
  public:
    struct Page {
        std::vector<Row> rows;
        std::optional<std::int64_t> total;  // the server's count of all rows, when it sends one
    };

    const std::vector<Row>& rows() const { return rows_; }

    // Puts rows handed over by the screen's owner in place of the loaded ones; the page counter
    // and the no-more-data state stay.
    void setRows(std::vector<Row> rows) { rows_ = std::move(rows); }

    // Takes a row out, as when the server deleted it; the page counter and the no-more-data
    // state stay, and nothing is asked again. False when the list does not hold it.
    bool removeRow(const Row& row) {
        const auto found = std::find(rows_.begin(), rows_.end(), row);
        if (found == rows_.end()) {
            return false;
        }
        rows_.erase(found);
        return true;
    }

    // The reply handling of the page being sent (call it inside `sendPage`): `toPage` makes a
    // Page of what the endpoint answers (read as whenReceived reads it). Chain a failure tip
    // or handler to it as to any reply handling.
    template <class ToPage>
    auto reply(ToPage toPage) {
        const Ticket ticket = sending();
        return whenReceived([this, ticket, toPage = std::move(toPage)](const auto& answer) {
                   arrived(ticket, toPage(answer));
               })
            .onFailure([this, ticket] { pageFailed(ticket, rows_.size()); })
            .whileWanted([this, ticket] { return isCurrent(ticket); });
    }

  private:
    void arrived(const Ticket& ticket, Page page) {
        if (!ticket.loadingMore) {
            rows_.clear();
        }
        rows_.insert(rows_.end(), page.rows.begin(), page.rows.end());
        pageArrived(ticket, page.rows.size(), rows_.size(), page.total);
    }

    std::vector<Row> rows_;
};

}  // namespace parlivo
