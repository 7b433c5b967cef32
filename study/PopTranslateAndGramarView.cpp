/*
 * Lays out a card with one label of plain text and reports when it comes on and goes off the
 * screen. The content is cleaned of its codes, reduced to text by flantHtml, wrapped in a larger
 * font on large screens and rendered, after which the card shrinks to the label. Layout can run
 * again, since the previous label is taken out first.
 */
#include "study/PopTranslateAndGramarView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Screen.h"
#include "platform/xml/XmlDocument.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"
#include "study/HtmlLabel.h"

namespace parlivo {

std::string PopTranslateAndGramarView::flantHtml(const std::string& html) {
    // The added root lets plain text or several neighbouring elements parse as one XML document,
    // which must have a single root.
    const auto document = XmlDocument::fromText("<root>" + html + "</root>");
    if (!document) {
        return "";
    }
    std::string result;
    for (const auto& node : document->rootElement().childNodes()) {
        result += node.textContent();
    }
    return result;
}

ui::Size PopTranslateAndGramarView::layoutViewWithContentStr_withContentViewFrame(const std::string& content,
                                                                                  const ui::Rect& frame) {
    const bool tall = FormMetrics::isLargeScreen();
    setBackgroundColor(ui::Color::clearColor());
    if (lbContent_) {
        lbContent_->removeFromSuperview();
    }
    setFrame(frame);
    layer().setCornerRadius(3);
    layer().setShadowColor(ui::Color::blackColor());
    layer().setShadowRadius(3);
    layer().setShadowOffset({1, 1});
    layer().setShadowOpacity(1);
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0.9, 1));
    setOpaque(true);

    lbContent_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {10, 2, frame.size.width - 20, frame.size.height}, ui::Color::clearColor(), ui::Color::blackColor(),
        ui::Font::systemFontOfSize(tall ? 18 : 15), ui::TextAlignment::Left, "");
    lbContent_->setNumberOfLines(0);
    // Has to go before parsing: as a tag that is never closed it would make the fragment malformed
    // and leave the card empty.
    std::string text = text::replacingOccurrences(content, "<NULL>", "");
    text = text::replacingOccurrences(text, "[br/]", "");
    text = text::replacingOccurrences(text, "……", "······");
    text = flantHtml(text);
    // Added after flantHtml, which would otherwise strip the font tag again.
    if (tall) {
        text = "<font size=\"5\">" + text + "</font>";
    }
    renderHtml(*lbContent_, text);
    addSubview(lbContent_);
    lbContent_->sizeToFit();

    // The label sits at 10, 2, so the extra 20 gives equal side margins and the extra 5 leaves 3
    // below. A label of 180 by 40 makes a card of 200 by 45, and the origin stays where the caller
    // put it.
    const ui::Size size{lbContent_->frame().size.width + 20, lbContent_->frame().size.height + 5};
    setFrame({frame.origin, size});
    return size;
}

void PopTranslateAndGramarView::didMoveToSuperview() {
    // Runs on removal as well as on adding; the missing superview then ends the timing.
    ui::View::didMoveToSuperview();
    Analytics::sharedInstance()->trackEventWhileShown(LearningRecordTypeTranslation, superview() != nullptr);
}

}  // namespace parlivo
