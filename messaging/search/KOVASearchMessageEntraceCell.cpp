/*
 * Draws the row that offers to start a search, using the cell's built-in text label. refresh()
 * copies the object's ready-made content into the label, and layoutSubviews() places it by hand
 * after the base class has done its own layout. The row reads nothing but the content, so it needs
 * no message in the object.
 */
#include "messaging/search/KOVASearchMessageEntraceCell.h"

#include "messaging/search/KOVASearchLocalHistoryObject.h"
#include "platform/ui/Label.h"

namespace parlivo {

void KOVASearchMessageEntraceCell::setUp() {
    TableViewCell::setUp();
    textLabel()->setTextColor(ui::Color::blueColor());
}

void KOVASearchMessageEntraceCell::refresh(const KOVASearchLocalHistoryObject& object) {
    textLabel()->setText(object.content);
    textLabel()->sizeToFit();
}

void KOVASearchMessageEntraceCell::layoutSubviews() {
    // The base layout comes first so that the frame set below is the one that stands.
    TableViewCell::layoutSubviews();
    auto& label = *textLabel();
    label.sizeToFit();
    const auto size = label.frame().size;
    // Centres the label vertically at a fixed left inset: in a content view 45 high, a label 21
    // high starts at (45 - 21) / 2 = 12.
    label.setFrame({20, (contentView()->bounds().size.height - size.height) / 2, size.width, size.height});
}

}  // namespace parlivo
