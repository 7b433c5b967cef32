/*
 * Draws a horizontal bar as two filled rectangles, a track and a part proportional to the stored
 * progress. The setters for progress and colours request a redraw, and drawRect reads the values
 * then. The constructor and setFrame both replace the height they are given with the fixed one.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"

namespace parlivo::ui {

ProgressBar::ProgressBar(const Rect& frame) : View({frame.origin, {frame.size.width, kHeight}}) {}

void ProgressBar::setProgress(float progress) {
    // NaN is tested separately because std::clamp would pass it through, its comparisons being
    // false.
    progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ProgressBar::setProgress_animated(float progress, bool animated) {
    (void)animated;
    setProgress(progress);
}

void ProgressBar::setProgressTintColor(std::optional<Color> color) {
    progressTintColor_ = std::move(color);
    setNeedsDisplay();
}

void ProgressBar::setTrackTintColor(std::optional<Color> color) {
    trackTintColor_ = std::move(color);
    setNeedsDisplay();
}

void ProgressBar::setFrame(const Rect& frame) {
    View::setFrame({frame.origin, {frame.size.width, kHeight}});
}

Size ProgressBar::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

void ProgressBar::drawRect(GraphicsContext& context, const Rect& rect) {
    context.setFillColor(trackTintColor_.value_or(Color::colorWithWhite_alpha(0.71, 1)));
    context.fillRect(rect);
    context.setFillColor(progressTintColor_.value_or(tintColor()));
    // Painted after the track so that it covers it: progress 0.25 in a rect 200 wide fills 50.
    context.fillRect({rect.minX(), rect.minY(), rect.width() * progress_, rect.height()});
}

void ProgressBar::describe(ViewDescription& description) const {
    View::describe(description);
    description.states.push_back(text::format("progress=%g", static_cast<double>(progress_)));
}

}  // namespace parlivo::ui
