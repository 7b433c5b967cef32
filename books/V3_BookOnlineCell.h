#pragma once

#include <memory>
#include <string>

#include "books/V3_BookOperationDelegate.h"
#include "books/list/BookTiles.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"

namespace parlivo {

// One book of the catalogue: the cover with its name in a strip over the lower edge, in a
// framed tappable area that reports the cell's row.
class V3_BookOnlineCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "V3_BookOnlineCell"; }

    std::weak_ptr<V3_BookOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<V3_BookOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::IndexPath& curIndexPath() const { return curIndexPath_; }
    void setCurIndexPath(const ui::IndexPath& indexPath) { curIndexPath_ = indexPath; }

    // Builds the content afresh, so a reused cell keeps nothing of its earlier book.
    void drawOnlineSubView();
    const std::shared_ptr<ModelBookInfoOfOnline>& bookInfoModel() const { return bookInfoModel_; }
    void setBookInfoModel(std::shared_ptr<ModelBookInfoOfOnline> book);

    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }
    const std::shared_ptr<ui::Label>& booksNameLal() const { return tile_.booksNameLal; }

  private:
    void bookSelectAction();

    std::weak_ptr<V3_BookOperationDelegate> delegate_;
    ui::IndexPath curIndexPath_;
    std::shared_ptr<ModelBookInfoOfOnline> bookInfoModel_;
    BookTile tile_;
};

}  // namespace parlivo
