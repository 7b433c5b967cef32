/*
 * Keeps a progress that other threads may set while the main thread draws, and gives drawing code
 * a helper for centred text.
 */
#include "platform/widgets/ProgressDrawView.h"

#include <memory>

#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

ProgressDrawView::ProgressDrawView(const ui::Rect& frame) : View(frame) {}

void ProgressDrawView::describe(ui::ViewDescription& description) const {
    View::describe(description);
    description.states.push_back(text::format("progress=%g", progress()));
}

void ProgressDrawView::setProgress(double progress) {
    // Stored before the redraw is posted, so that redraw finds this value or a later one, never an
    // older one.
    progress_.store(progress);
    asyncOnMain(weak_from_this(), [this] { setNeedsDisplay(); });
}

void ProgressDrawView::drawCenterProgressText(ui::GraphicsContext& context, ui::Size frameSize,
                                              const std::string& text, const ui::TextAttributes& attributes) {
    const ui::Font font = attributes.font.value_or(ui::Font{});
    const ui::Size size = font.sizeOfText(text);
    // Text of 40 by 20 in a frame of 100 by 100 starts at (30, 40). Text larger than the frame
    // gets a negative origin and sticks out equally on both sides.
    const ui::Rect rect{frameSize.width / 2 - size.width / 2, frameSize.height / 2 - size.height / 2,
                        size.width, size.height};
    context.drawText(text, rect, font, attributes.foregroundColor.value_or(ui::Color::blackColor()));
}

void ProgressDrawView::setCenterProgressText_withAttributes(ui::GraphicsContext& context,
                                                            const std::string& text,
                                                            const ui::TextAttributes& attributes) const {
    drawCenterProgressText(context, frame().size, text, attributes);
}

}  // namespace parlivo
