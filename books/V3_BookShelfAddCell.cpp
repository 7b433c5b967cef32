/*
 * Draws the shelf's add tile; a tap switches its picture to the selected image, then tells the
 * delegate, if it still exists.
 */
#include "books/V3_BookShelfAddCell.h"

#include "platform/ui/Image.h"

namespace parlivo {

void V3_BookShelfAddCell::drawAddBookView() {
    tile_.drawAdd(*this, [this] { bookSelectAction(); });
}

void V3_BookShelfAddCell::bookSelectAction() {
    tile_.bookImgV->setImage(ui::Image::imageNamed("bookStore_add_selected"));
    if (const auto delegate = delegate_.lock()) {
        delegate->booksOfLocalAddOperation();
    }
}

}  // namespace parlivo
