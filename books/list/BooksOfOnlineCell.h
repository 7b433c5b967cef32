/*
 * Keeps what an online grid cell needs between its fill and a tap: the book, its place and the
 * delegate. A tap reports the row stored at that moment, so setCurIndexPath has to be called again
 * whenever a reused cell takes another place.
 */
#pragma once

#include <memory>
#include <string>

#include "books/list/BookTiles.h"
#include "books/list/BooksListViewDelegate.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

namespace parlivo {

// One book of the earlier catalogue grid: the cover with its name over the lower edge; a tap
// reports the cell's row.
class BooksOfOnlineCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "BooksOfOnlineCell"; }

    void setDelegate(std::weak_ptr<BooksListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setCurIndexPath(const ui::IndexPath& indexPath) { curIndexPath_ = indexPath; }

    void drawSubView();
    const std::shared_ptr<ModelBookInfoOfOnline>& bookInfoModel() const { return bookInfoModel_; }
    // The book is shared with the caller, not copied.
    void setBookInfoModel(std::shared_ptr<ModelBookInfoOfOnline> book);

    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }
    const std::shared_ptr<ui::Label>& booksNameLal() const { return tile_.booksNameLal; }

  private:
    void bookSelectAction();

    // Weak, so the cell does not own its delegate; a tap after the delegate is gone does nothing.
    std::weak_ptr<BooksListViewDelegate> delegate_;
    ui::IndexPath curIndexPath_;
    std::shared_ptr<ModelBookInfoOfOnline> bookInfoModel_;
    BookTile tile_;
};

}  // namespace parlivo
