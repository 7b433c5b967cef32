/*
 * Fills a catalogue cell with its book and passes a tap to the delegate as a row number.
 */
#include "books/V3_BookOnlineCell.h"

namespace parlivo {

void V3_BookOnlineCell::drawOnlineSubView() {
    tile_.drawOnline(*this, [this] { bookSelectAction(); });
}

void V3_BookOnlineCell::setBookInfoModel(std::shared_ptr<ModelBookInfoOfOnline> book) {
    bookInfoModel_ = std::move(book);
    // A null book is stored but leaves the tile's content as it is.
    if (bookInfoModel_) {
        tile_.showOnline(*bookInfoModel_);
    }
}

void V3_BookOnlineCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

}  // namespace parlivo
