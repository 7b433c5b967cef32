/*
 * Creates the title label during set-up and refits it at layout; a view under 30 points wide gives
 * it width 0, never a negative one.
 */
#include "platform/ui/TableViewHeaderFooterView.h"

#include <algorithm>

namespace parlivo::ui {

void TableViewHeaderFooterView::setUp() {
    View::setUp();
    textLabel_ = Label::create();
    addSubview(textLabel_);
}

void TableViewHeaderFooterView::layoutSubviews() {
    const Size size = bounds().size;
    textLabel_->setFrame({15, 0, std::max(0.0, size.width - 30), size.height});
}

}  // namespace parlivo::ui
