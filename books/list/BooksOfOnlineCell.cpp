/*
 * Leaves drawing and filling to the tile and sends a tap's row to the delegate; a null book is
 * stored but skips the tile's fill.
 */
#include "books/list/BooksOfOnlineCell.h"

namespace parlivo {

void BooksOfOnlineCell::drawSubView() {
    tile_.drawOnline(*this, [this] { bookSelectAction(); });
}

void BooksOfOnlineCell::setBookInfoModel(std::shared_ptr<ModelBookInfoOfOnline> book) {
    bookInfoModel_ = std::move(book);
    if (bookInfoModel_) {
        tile_.showOnline(*bookInfoModel_);
    }
}

void BooksOfOnlineCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

}  // namespace parlivo
