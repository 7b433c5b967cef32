/*
 * Builds a tile from a tap control, a square icon and a one-line title, and routes its tap. The
 * action given at construction takes the tap when there is one; otherwise it goes through
 * shareAction to the handler, which may be set later. resetShowData_icon needs the subviews that
 * setUp creates.
 */
#include "foundation/popups/ShareItem.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {}  // namespace

ShareItem::ShareItem(const ui::Rect& frame, ItemAction itemAction)
    : View(frame), itemAction_(std::move(itemAction)) {}

void ShareItem::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    // Needs the tile to be owned by a shared_ptr already, since it calls shared_from_this.
    drawPlatFormView();
}

void ShareItem::drawPlatFormView() {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const double m = FormMetrics::isTablet() ? 16 : 6;

    tapControl_ = ui::Control::create({0, 0, w, h});
    tapControl_->addTarget(shared_from_this(), ui::TouchUpInside, [this](ui::Control&) {
        if (itemAction_) {
            itemAction_(*this);
        } else {
            shareAction();
        }
    });
    addSubview(tapControl_);

    // The icon's side follows from the width alone. A 70 by 90 phone tile has a 58-point icon at
    // (6, 6) and leaves a 70 by 20 strip from y = 70 for the title.
    imgV_platIcon_ = ui::ImageView::create({m, m, w - 2 * m, w - 2 * m});
    imgV_platIcon_->setBackgroundColor(ui::Color::clearColor());
    imgV_platIcon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgV_platIcon_->setClipsToBounds(true);
    addSubview(imgV_platIcon_);

    lal_platForm_ = ui::Label::create({0, w, w, h - w});
    lal_platForm_->setBackgroundColor(ui::Color::clearColor());
    lal_platForm_->setTextColor(UIColorHex::colorFontDark());
    lal_platForm_->setFont(ui::Font::systemFontOfSize(FormMetrics::isTablet() ? 16 : 13));
    lal_platForm_->setTextAlignment(ui::TextAlignment::Center);
    lal_platForm_->setNumberOfLines(1);
    lal_platForm_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(lal_platForm_);
}

void ShareItem::resetShowData_icon(const std::string& title, const std::string& icon) {
    platForm_title_ = title;
    platForm_icon_ = icon;
    // Only the label gets the trimmed text; platForm_title keeps the title as given. The
    // comparison comes after trimming, so " null " shows nothing either.
    const std::string shown = text::trimmed(title);
    lal_platForm_->setText(shown == "null" ? std::string() : shown);
    // A blank name sets no image, which clears the one shown before.
    imgV_platIcon_->setImage(text::isBlank(icon) ? nullptr : ui::Image::imageNamed(icon));
}

void ShareItem::shareAction() {
    if (sucessHandlerOfShare_) {
        sucessHandlerOfShare_();
    }
}

}  // namespace parlivo
