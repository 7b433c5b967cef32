#include "books/V3_BookOnlineCell.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/RoundedBorder.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

void V3_BookOnlineCell::drawOnlineSubView() {
    if (ctrl_) {
        ctrl_->removeFromSuperview();
    }
    const auto& screen = ui::Screen::mainScreen();
    const double w = screen.bounds().width();
    const bool tablet = FormMetrics::isTablet();
    const ui::Size size = frame().size;

    ctrl_ = ui::Control::create({0, 0, size.width, size.height});
    ctrl_->setBackgroundColor(ui::Color::clearColor());
    applyRoundedBorder(*ctrl_, 5, 1, UIColorHex::colorWithHexString("666666"));
    ctrl_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { bookSelectAction(); });
    contentView()->addSubview(ctrl_);

    const double inset = w * 10 / 768;
    bookImgV_ = ui::ImageView::create({inset / 2, inset / 2, size.width - inset, size.height - inset});
    ctrl_->addSubview(bookImgV_);

    const double strip = w * 5 / 64;
    const ui::Rect cover = bookImgV_->frame();
    booksNameLal_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {cover.minX(), cover.maxY() - strip, cover.width(), strip},
            UIColorHex::colorWithHex_alpha(0xE6E2E1, 221.0 / 256), UIColorHex::colorWithHexString("333333"),
            ui::Font::systemFontOfSize(tablet ? 15 : 9), ui::TextAlignment::Left, "", 0);
    ctrl_->addSubview(booksNameLal_);
}

void V3_BookOnlineCell::setBookInfoModel(std::shared_ptr<ModelBookInfoOfOnline> book) {
    bookInfoModel_ = std::move(book);
    if (bookInfoModel_) {
        booksNameLal_->setText(bookInfoModel_->bookName());
        RemoteImage::setImage(bookImgV_, bookInfoModel_->cover());
    }
}

void V3_BookOnlineCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

}  // namespace parlivo
