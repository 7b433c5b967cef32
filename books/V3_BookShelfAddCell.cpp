#include "books/V3_BookShelfAddCell.h"

#include "foundation/views/RoundedBorder.h"
#include "platform/ui/Image.h"

namespace parlivo {

void V3_BookShelfAddCell::drawAddBookView() {
    if (ctrl_) {
        ctrl_->removeFromSuperview();
    }
    const ui::Size size = frame().size;
    ctrl_ = ui::Control::create({0, 0, size.width, size.height});
    // The tile has no text: the device's scripts reach it by this name.
    ctrl_->setAccessibilityIdentifier("bookStore_add");
    ctrl_->setBackgroundColor(ui::Color::clearColor());
    applyRoundedBorder(*ctrl_, 5, 1, ui::Color::clearColor());
    ctrl_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { bookSelectAction(); });
    contentView()->addSubview(ctrl_);
    bookImgV_ = ui::ImageView::create({0, 0, size.width, 1.5 * size.width});
    bookImgV_->setImage(ui::Image::imageNamed("bookStore_add"));
    ctrl_->addSubview(bookImgV_);
}

void V3_BookShelfAddCell::bookSelectAction() {
    bookImgV_->setImage(ui::Image::imageNamed("bookStore_add_selected"));
    if (const auto delegate = delegate_.lock()) {
        delegate->booksOfLocalAddOperation();
    }
}

}  // namespace parlivo
