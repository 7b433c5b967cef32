/*
 * Joins the category strip and the book grid in one view that stands between the cells and the
 * screen. It implements V3_BookOperationDelegate towards its cells and holds a delegate of the
 * same type for its own reports. The owner supplies categories with setArrayStoreInfo and then
 * calls drawHeaderSegmentView, while books come separately through setArrayDataSources.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "books/V3_BookOperationDelegate.h"
#include "books/list/BooksGrid.h"
#include "books/list/CategorySegmentBar.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The catalogue's content: a header strip of category buttons (at most three visible) with a
// selection bar, and the grid of the shown category's books. Taps go to the delegate.
class V3_BookOnlineView : public ui::View,
                          public ui::CollectionViewDataSource,
                          public BooksGridLayout,
                          public V3_BookOperationDelegate {
  public:
    explicit V3_BookOnlineView(const ui::Rect& frame = {});
    std::string kindName() const override { return "V3_BookOnlineView"; }

    std::weak_ptr<V3_BookOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<V3_BookOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    // This is the strip's own mark; the controller keeps its current category in a separate index.
    std::int32_t selectedIndex() const { return bar_.selectedIndex; }
    const std::vector<std::shared_ptr<ModelBookInfoOfOnline>>& arrayDataSources() const {
        return arrayDataSources_;
    }
    // Replaces the books and reloads the grid; if there is no grid yet, they are just kept for it.
    void setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books);
    // Only stores the categories: the strip shows them after the next drawHeaderSegmentView.
    void setArrayStoreInfo(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
        arrayStoreInfo_ = std::move(categories);
    }
    const std::shared_ptr<ui::CollectionView>& booksCollectView() const { return booksCollectView_; }
    const std::shared_ptr<ui::ScrollView>& viewSegment() const { return bar_.viewSegment; }
    const std::shared_ptr<ui::View>& viewSegmentSelectedLine() const { return bar_.viewSegmentSelectedLine; }

    // Can be called again: the earlier grid is removed and a new one reads the books already held.
    void drawListView();
    void drawHeaderSegmentView();
    // Marks the category's button, without telling the delegate.
    void segmentSelectedWithIndex(std::int32_t index);

    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;

    // Called by a cell with its row, which is passed on unchanged, or dropped once the delegate is
    // gone.
    void booksInIndexIsSelect(std::int64_t index) override;

  protected:
    void setUp() override;
    bool showsNamesBelowCovers() const override { return false; }

  private:
    // Weak because the controller owns this view; a strong pointer back would keep both alive.
    std::weak_ptr<V3_BookOperationDelegate> delegate_;
    std::vector<std::shared_ptr<ModelBookInfoOfOnline>> arrayDataSources_;
    std::vector<std::shared_ptr<BookStoreInfo>> arrayStoreInfo_;
    // Null until setUp has run drawListView, hence the test before a reload.
    std::shared_ptr<ui::CollectionView> booksCollectView_;
    CategorySegmentBar bar_;
};

}  // namespace parlivo
