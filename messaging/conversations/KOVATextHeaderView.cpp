/*
 * Draws a header row as one 14-point label, sized to its text again and put back at the middle on
 * each layout pass.
 */
#include "messaging/conversations/KOVATextHeaderView.h"

#include "platform/ui/Label.h"

namespace parlivo {

void KOVATextHeaderView::setUp() {
    KOVALabelHeaderView::setUp();
    label()->setFont(ui::Font::systemFontOfSize(14));
    addSubview(label());
}

void KOVATextHeaderView::layoutSubviews() {
    Button::layoutSubviews();
    label()->sizeToFit();
    const auto size = bounds().size;
    label()->setCenter({size.width / 2, size.height / 2});
}

}  // namespace parlivo
