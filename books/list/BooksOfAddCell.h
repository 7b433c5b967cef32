/*
 * Holds a grid tile's image through BookTile and its delegate through a weak pointer, so a cell
 * does not keep the receiver of its taps alive. drawSubView builds the tile, and bookImgV then
 * hands out the tile's own image view.
 */
#pragma once

#include <memory>
#include <string>

#include "books/list/BookTiles.h"
#include "books/list/BooksListViewDelegate.h"
#include "platform/ui/CollectionViewCell.h"

namespace parlivo {

// The tile after the last book of the earlier bookshelf grid.
class BooksOfAddCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "BooksOfAddCell"; }

    void setDelegate(std::weak_ptr<BooksListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }

    void drawSubView();

  private:
    void bookSelectAction();

    std::weak_ptr<BooksListViewDelegate> delegate_;
    BookTile tile_;
};

}  // namespace parlivo
