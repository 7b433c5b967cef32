#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "books/V3_BookOperationDelegate.h"
#include "books/list/BooksGrid.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The bookshelf's grid: three covers a row, one cell per shelf item, then the add tile. The
// cells' reports pass through it to its delegate (the bookshelf screen); the screen changes a
// book's state and progress through it, later on the main queue, on the first item of that code.
class V3_BookShelfView : public ui::View,
                         public ui::CollectionViewDataSource,
                         public BooksGridLayout,
                         public V3_BookOperationDelegate {
  public:
    explicit V3_BookShelfView(const ui::Rect& frame = {});
    std::string kindName() const override { return "V3_BookShelfView"; }

    const std::vector<UserBookShelfOnLocal>& arrayDataSources() const { return arrayDataSources_; }
    void setArrayDataSources(std::vector<UserBookShelfOnLocal> items);
    std::weak_ptr<V3_BookOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<V3_BookOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::CollectionView>& booksCollectView() const { return booksCollectView_; }

    void drawListView();
    void resetDownloadStateOfBook_state(const std::string& eid, std::uint64_t state);
    void resetDownloadProgressOfBook_progress_downProgressObj(const std::string& eid, float progress,
                                                              const std::optional<DownloadProgress>& report);
    void reloadBookDetailCellWithEid(const std::string& eid);

    // The grid.
    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;

    // The cells' reports, passed on.
    void booksOfLocalAddOperation() override;
    void booksInIndexIsSelect(std::int64_t index) override;
    void booksInIndexIsLongSelect(std::int64_t index) override;
    void startDownloadTaskWithBookEid(const std::string& eid) override;
    void resumeDownloadTaskWithBookEid(const std::string& eid) override;
    void pauseDownloadTaskWithBookEid_downloadData_totalData(const std::string& eid,
                                                             std::int64_t downloadData,
                                                             std::int64_t totalData) override;
    void reDownloadTheDownloadFailedBookEid(const std::string& eid) override;

  protected:
    void setUp() override;
    bool showsNamesBelowCovers() const override { return true; }

  private:
    // The row of the first item of that code.
    std::optional<int> rowOf(const std::string& eid) const;
    std::shared_ptr<V3_BookOperationDelegate> owner() const { return delegate_.lock(); }

    std::vector<UserBookShelfOnLocal> arrayDataSources_;
    std::weak_ptr<V3_BookOperationDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> booksCollectView_;
};

}  // namespace parlivo
