/*
 * Converts HTML to styled text in the label's current font, so set the font first.
 */
#include "study/HtmlLabel.h"

#include "platform/ui/HtmlImport.h"

namespace parlivo {

void renderHtml(ui::Label& label, const std::string& html) {
    label.setAttributedText(ui::attributedStringWithHtml(html, label.font()));
}

}  // namespace parlivo
