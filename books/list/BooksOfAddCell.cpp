/*
 * Draws the shelf's add tile and, on a tap, shows the selected picture before telling the
 * delegate; the next drawSubView brings the plain picture back.
 */
#include "books/list/BooksOfAddCell.h"

#include "platform/ui/Image.h"

namespace parlivo {

void BooksOfAddCell::drawSubView() {
    tile_.drawAdd(*this, [this] { bookSelectAction(); });
}

void BooksOfAddCell::bookSelectAction() {
    tile_.bookImgV->setImage(ui::Image::imageNamed("bookStore_add_selected"));
    if (const auto delegate = delegate_.lock()) {
        delegate->bookLocalAddAction();
    }
}

}  // namespace parlivo
