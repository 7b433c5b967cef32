#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "books/list/BooksListView.h"
#include "books/list/CategorySegmentBar.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfoOfOnline.h"

namespace parlivo {

// The earlier catalogue's content: the category bar over the grid of the chosen category's
// books, one catalogue cell per book and no add tile. A category button tells the delegate.
class BooksListOnLineView : public BooksListView {
  public:
    using BooksListView::BooksListView;
    std::string kindName() const override { return "BooksListOnLineView"; }

    const std::vector<std::shared_ptr<ModelBookInfoOfOnline>>& arrayDataSources() const { return books_; }
    void setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books);
    void setArrayStoreInfo(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
        arrayStoreInfo_ = std::move(categories);
    }
    std::int32_t selectedIndex() const { return bar_.selectedIndex; }
    const std::shared_ptr<ui::ScrollView>& viewSegment() const { return bar_.viewSegment; }
    const std::shared_ptr<ui::View>& viewSegmentSelectedLine() const { return bar_.viewSegmentSelectedLine; }

    void drawHeaderSegmentView();
    // Marks the category's button, without telling the delegate.
    void segmentSelectedWithIndex(std::int32_t index);

    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

  private:
    std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books_;
    std::vector<std::shared_ptr<BookStoreInfo>> arrayStoreInfo_;
    CategorySegmentBar bar_;
};

}  // namespace parlivo
