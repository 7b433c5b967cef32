/*
 * Builds the views inside a book grid cell and fills them with a book's data. Each draw call swaps
 * in a fresh covering control and hangs the cover, and where needed the label and badge, on it;
 * the matching show call then writes into those views. The show calls use the pointers unchecked,
 * so showOnline has to follow drawOnline, and showShelf has to follow drawShelf. The free
 * functions at the end place the download button over a shelf cover and follow the download's
 * state with it.
 */
#include "books/list/BookTiles.h"

#include "books/ShelfMetrics.h"
#include "download/views/DownloadProgressView.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/RoundedBorder.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/DownloadTaskState.h"
#include "platform/core/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

constexpr const char* kUnnamedBook = "暂无书本名称";

}  // namespace

// Removing the old control takes along everything drawn on it, so a reused cell does not pile up
// covers and labels.
void BookTile::replaceControl(ui::CollectionViewCell& cell, std::function<void()> tapped) {
    if (ctrl) {
        ctrl->removeFromSuperview();
    }
    const ui::Size size = cell.frame().size;
    ctrl = ui::Control::create({0, 0, size.width, size.height});
    ctrl->setBackgroundColor(ui::Color::clearColor());
    // The cell goes in as a weak pointer, since a strong one would let the cell and its own
    // control keep each other alive.
    ctrl->addTarget(cell.weak_from_this(), ui::TouchUpInside,
                    [tapped = std::move(tapped)](ui::Control&) { tapped(); });
    cell.contentView()->addSubview(ctrl);
}

void BookTile::drawOnline(ui::CollectionViewCell& cell, std::function<void()> tapped) {
    replaceControl(cell, std::move(tapped));
    applyRoundedBorder(*ctrl, 5, 1, UIColorHex::colorFontMiddle());
    const double w = ui::Screen::mainScreen().bounds().width();
    const ui::Size size = cell.frame().size;
    // Sizes scale with a 768 wide screen: there the inset is 10, so the cover starts at 5, 5 and
    // is 10 smaller than the cell both ways. At 384 all of this halves.
    const double inset = w * 10 / 768;
    bookImgV = ui::ImageView::create({inset / 2, inset / 2, size.width - inset, size.height - inset});
    ctrl->addSubview(bookImgV);

    // The strip ends at the cover's lower edge: with a strip of 60 and a cover ending at 295, it
    // runs from 235 to 295. It is added after the cover so that it lies on top.
    const double strip = w * 60 / 768;
    const ui::Rect cover = bookImgV->frame();
    booksNameLal =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {cover.minX(), cover.maxY() - strip, cover.width(), strip},
            UIColorHex::colorWithHex_alpha(0xE6E2E1, 221.0 / 256), UIColorHex::colorWithHexString("333333"),
            ui::Font::systemFontOfSize(FormMetrics::isTablet() ? 15 : 9), ui::TextAlignment::Left, "", 0);
    ctrl->addSubview(booksNameLal);
}

void BookTile::showOnline(const ModelBookInfoOfOnline& book) const {
    booksNameLal->setText(book.bookName());
    RemoteImage::setImage(bookImgV, book.cover());
}

void BookTile::drawAdd(ui::CollectionViewCell& cell, std::function<void()> tapped) {
    replaceControl(cell, std::move(tapped));
    // The tile has no text: the device's scripts reach it by this name.
    ctrl->setAccessibilityIdentifier("bookStore_add");
    applyRoundedBorder(*ctrl, 5, 1, ui::Color::clearColor());
    const double width = cell.frame().width();
    bookImgV = ui::ImageView::create({0, 0, width, 1.5 * width});
    bookImgV->setImage(ui::Image::imageNamed("bookStore_add"));
    ctrl->addSubview(bookImgV);
}

void BookTile::drawShelf(ui::CollectionViewCell& cell, std::function<void()> tapped) {
    if (stateImgV) {
        stateImgV->removeFromSuperview();
    }
    replaceControl(cell, std::move(tapped));
    applyRoundedBorder(*ctrl, 0, 1, ui::Color::clearColor());
    const ShelfMetrics metrics = ShelfMetrics::current();
    const ui::Size size = cell.frame().size;
    // The name gets what the cover leaves: a cell of 100 by 180 has a cover 150 high and 30 for
    // the name. The cell must therefore be taller than one and a half times its width.
    const double coverHeight = 1.5 * size.width;
    bookImgV = ui::ImageView::create({0, 0, size.width, coverHeight});
    ctrl->addSubview(bookImgV);
    stateImgV = ui::ImageView::create({0, 0, metrics.missingMark, metrics.missingMark});
    ctrl->addSubview(stateImgV);
    booksNameLal =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {0, coverHeight, size.width, size.height - coverHeight}, ui::Color::clearColor(),
            UIColorHex::colorWithHex_alpha(0x333333, 1), metrics.nameFont, ui::TextAlignment::Left, "", 0);
    ctrl->addSubview(booksNameLal);
}

void BookTile::showShelf(const UserBookShelfOnLocal& item, bool missing) const {
    RemoteImage::setImage(bookImgV, item.bookCover);
    // The literal text "null" counts as blank, and so does a name of spaces only. The trimmed copy
    // serves just for this test; a real name is shown untrimmed.
    const std::string name = item.bookName == "null" ? std::string() : text::trimmed(item.bookName);
    booksNameLal->setText(name.empty() ? kUnnamedBook : item.bookName);
    stateImgV->setImage(missing ? ui::Image::imageNamed("delete_tag.png") : nullptr);
}

ui::Rect shelfProgressFrame(const ui::CollectionViewCell& cell) {
    const double width = cell.frame().width();
    const double side = width * 3 / 4;
    // For a cell 120 wide the side is 90 and the origin 15, 45, which puts the centre at 60, 90,
    // the middle of a cover of 120 by 180.
    return {width / 8, 1.5 * width / 2 - side / 2, side, side};
}

void showShelfProgressForState(DownloadProgressView& view, std::uint64_t state) {
    switch (state) {
        case DownloadTaskStatePrepare:
        case DownloadTaskStateWaiting:
        case DownloadTaskStateDuring:
        case DownloadTaskStatePause:
        case DownloadTaskStateResume:
        case DownloadTaskStateEnding:
        case DownloadTaskStateFailed:
            view.setHidden(false);
            break;
        case DownloadTaskStateDown:
            // Finishing also takes the button out of its parent view. The states above merely
            // unhide it, so for a new download the caller has to add it again.
            view.setHidden(true);
            view.removeFromSuperview();
            break;
        default:
            break;
    }
}

}  // namespace parlivo
