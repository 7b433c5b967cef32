/*
 * Shows a section heading in small, light text: the constructor only stores the title, and setUp
 * styles the label after the base class's own setup, passing the title through the null rule on
 * its way there.
 */
#include "messaging/search/MessageSearchTitleView.h"

#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"

namespace parlivo {

MessageSearchTitleView::MessageSearchTitleView(std::string reuseIdentifier, std::string title)
    : TableViewHeaderFooterView(std::move(reuseIdentifier)), title_(std::move(title)) {}

void MessageSearchTitleView::setUp() {
    TableViewHeaderFooterView::setUp();
    setBackgroundColor(UIColorHex::colorMainBg());
    textLabel()->setText(NormalisedText::normalised(title_));
    textLabel()->setFont(FormMetrics().font(13, 16));
    textLabel()->setTextColor(UIColorHex::colorFontLight());
}

}  // namespace parlivo
