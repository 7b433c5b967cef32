/*
 * Puts a background view the size of the bounds into the menu.
 */
#include "study/BookMenu.h"

namespace parlivo {

void BookMenu::setUp() {
    ui::View::setUp();
    bg_ = ui::View::create(bounds());
    addSubview(bg_);
}

}  // namespace parlivo
