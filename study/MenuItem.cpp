/*
 * Builds a menu entry from a title and an icon button at fixed positions.
 */
#include "study/MenuItem.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace parlivo {

void MenuItem::setUp() {
    ui::View::setUp();
    titleLabel_ = ui::Label::create({0, 0, 100, 60});
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::systemFontOfSize(15));
    titleLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(titleLabel_);
    // The title ends at x 100, which leaves a gap of 15.
    iconBtn_ = ui::Button::create({115, 0, 60, 60});
    addSubview(iconBtn_);
}

}  // namespace parlivo
