#include "foundation/views/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/Path.h"

namespace parlivo {

namespace {

constexpr double kOutlineWidth = 2;
// Used when the filled width cannot be computed (a frame that is not a number).
constexpr double kFallbackFillWidth = 14;

ui::Path capsule(const ui::Rect& rect) {
    return ui::Path::roundedRect(rect, rect.height() / 2);
}

}  // namespace

ProgressView::ProgressView(const ui::Rect& frame)
    : View(frame), innerColor_(UIColorHex::colorWithHex_alpha(0xFFB300, 1)) {
    setBackgroundColor(ui::Color::clearColor());
}

void ProgressView::setProgress(float progress) {
    // A progress that is not a number would make the bar's width meaningless.
    progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ProgressView::setInnerColor(const ui::Color& color) {
    innerColor_ = color;
    setNeedsDisplay();
}

void ProgressView::setOuterColor(const ui::Color& color) {
    outerColor_ = color;
    setNeedsDisplay();
}

void ProgressView::setEmptyColor(const ui::Color& color) {
    emptyColor_ = color;
    setNeedsDisplay();
}

void ProgressView::describe(ui::ViewDescription& description) const {
    View::describe(description);
    // Six significant digits: a float's own precision, so 0.1 reads as "0.1".
    description.states.push_back(text::format("progress=%g", static_cast<double>(progress_)));
}

void ProgressView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    (void)rect;
    context.saveState();

    const ui::Rect outer = bounds().insetBy(1, 1);
    context.setStrokeColor(outerColor_);
    context.setLineWidth(kOutlineWidth);
    context.strokePath(capsule(outer));

    const ui::Rect track = outer.insetBy(3, 3);
    context.setFillColor(emptyColor_);
    context.fillPath(capsule(track));

    double filledWidth = std::max(track.width() * progress_, track.height());
    if (std::isnan(filledWidth)) {
        filledWidth = kFallbackFillWidth;
    }
    context.setFillColor(innerColor_);
    context.fillPath(capsule({track.minX(), track.minY(), filledWidth, track.height()}));

    context.restoreState();
}

}  // namespace parlivo
