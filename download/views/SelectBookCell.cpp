/*
 * Builds a book row one fifth of the screen wide and repaints it whenever its selection changes.
 * Selecting adds a triangular notch layer at the right edge; deselecting takes it off but keeps it
 * for the next time.
 */
#include "download/views/SelectBookCell.h"

#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void SelectBookCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const bool large = screen.size.height >= 1024;
    const double margin = large ? 15 : 5;
    // The margin is taken from both sides: on a 320-point-wide small screen the label is 64 - 10 =
    // 54 points wide.
    nameLabel_ = ui::Label::create({margin, 0, screen.size.width / 5 - 2 * margin, 44});
    nameLabel_->setBackgroundColor(ui::Color::clearColor());
    nameLabel_->setTextColor(ui::Color::whiteColor());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setNumberOfLines(5);
    nameLabel_->setFont(ui::Font::systemFontOfSize(large ? 15 : 12));
    contentView()->addSubview(nameLabel_);
}

const std::shared_ptr<ui::ShapeLayer>& SelectBookCell::triangleLayer() {
    if (!triangleLayer_) {
        triangleLayer_ = ui::ShapeLayer::layer();
        triangleLayer_->setFillColor(ui::Color::whiteColor());
    }
    return triangleLayer_;
}

void SelectBookCell::setSelected_animated(bool selected, bool animated) {
    TableViewCell::setSelected_animated(selected, animated);
    if (!selected) {
        setBackgroundColor(UIColorHex::colorWithHexString("e6e6e6"));
        // Tests the member rather than calling triangleLayer(), so a row that was never selected
        // does not create a layer just to remove it.
        if (triangleLayer_) {
            triangleLayer_->removeFromSuperlayer();
        }
        return;
    }
    setBackgroundColor(UIColorHex::colorWithHexString("55E8EE"));
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // The notch is recomputed from the current bounds at each selection. In a 64 by 44 row its
    // corners are (64, 12), (54, 22) and (64, 32), so the tip points left.
    ui::Path notch;
    notch.moveTo({w, h / 2 - 10});
    notch.lineTo({w - 10, h / 2});
    notch.lineTo({w, h / 2 + 10});
    notch.close();
    triangleLayer()->setPath(std::move(notch));
    layer().addSublayer(triangleLayer());
}

}  // namespace parlivo
