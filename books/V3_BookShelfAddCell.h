/*
 * Declares the grid tile that closes the shelf: drawAddBookView() lays it out, and a tap travels
 * through bookSelectAction() to the delegate.
 */
#pragma once

#include <memory>
#include <string>

#include "books/V3_BookOperationDelegate.h"
#include "books/list/BookTiles.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

// The tile after the last book of the bookshelf, leading to the online catalogue.
class V3_BookShelfAddCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "V3_BookShelfAddCell"; }

    std::weak_ptr<V3_BookOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<V3_BookOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }

    void drawAddBookView();

  private:
    void bookSelectAction();

    // Weak, because the view set here holds the grid that shows this cell, and a strong pointer
    // back would keep them alive in a ring.
    std::weak_ptr<V3_BookOperationDelegate> delegate_;
    BookTile tile_;
};

}  // namespace parlivo
