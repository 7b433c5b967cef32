#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "books/list/BooksGrid.h"
#include "books/list/BooksListViewDelegate.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/ui/View.h"

namespace parlivo {

struct DownloadProgress;

// The earlier three-column grid of book covers, of the catalogue (kind 0, below the category
// bar of its subclass) or of the bookshelf (kind 1: one cell per shelf item, then the add
// tile). The cells' reports pass through it to its delegate; the owner hands it the earlier
// whole-book service's progress and states, applied later on the main queue to the visible
// cell of the first item of that book id.
class BooksListView : public ui::View,
                      public ui::CollectionViewDataSource,
                      public BooksGridLayout,
                      public BooksListViewDelegate {
  public:
    static constexpr std::uint64_t kBooksOfOnline = 0;
    static constexpr std::uint64_t kBooksOfLocal = 1;

    explicit BooksListView(const ui::Rect& frame = {});
    std::string kindName() const override { return "BooksListView"; }

    std::weak_ptr<BooksListViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<BooksListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::uint64_t booksOfType() const { return booksOfType_; }
    void setBooksOfType(std::uint64_t kind);
    const std::vector<UserBookShelfOnLocal>& arrayDataSources() const { return arrayDataSources_; }
    void setArrayDataSources(std::vector<UserBookShelfOnLocal> items);
    const std::shared_ptr<ui::CollectionView>& booksCollectView() const { return booksCollectView_; }

    void drawListView();
    // `progress` from 0 to 1; the transfer's report is not needed.
    void resetDownloadProgressOfBook_progress_downProgressObj(const std::string& bookId, float progress,
                                                              const std::optional<DownloadProgress>& report);
    // State 8 also marks the item's package present, its cell visible or not.
    void resetDownloadStateOfBook_state(const std::string& bookId, std::uint64_t state);

    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;

    // The cells' reports, passed on.
    void booksInIndexIsSelect(std::int64_t index) override;
    void bookLocalAddAction() override;
    void booksInIndexIsLongSelect(std::int64_t index) override;
    void booksDownloadPause_bookUrlLocation(const std::string& bookId, const std::string& url) override;
    void booksDownloadResume_withBookCode(const std::string& bookId, const std::string& bookCode) override;
    void booksDownloadStart_withEid(const std::string& bookId, const std::string& bookCode) override;

  protected:
    void setUp() override;
    bool showsNamesBelowCovers() const override { return booksOfType_ == kBooksOfLocal; }
    std::shared_ptr<BooksListViewDelegate> owner() const { return delegate_.lock(); }

  private:
    std::optional<int> rowOf(const std::string& bookId) const;
    template <typename Work>
    void onVisibleCellOf(const std::string& bookId, Work work);

    std::weak_ptr<BooksListViewDelegate> delegate_;
    std::uint64_t booksOfType_ = kBooksOfOnline;
    std::vector<UserBookShelfOnLocal> arrayDataSources_;
    std::shared_ptr<ui::CollectionView> booksCollectView_;
};

}  // namespace parlivo
