/*
 * Keeps a spinner's animation flag and its visibility in step, and derives its natural size from
 * its style. Nothing here moves the spinner; the animation is a state that describe reports.
 */
#include "platform/ui/ActivityIndicator.h"

namespace parlivo::ui {

ActivityIndicator::ActivityIndicator(Style style) : style_(style) {
    setFrame({{0, 0}, styleSize()});
    setUserInteractionEnabled(false);
    // Matches the initial fields: stopped, and hiding when stopped.
    setHidden(true);
}

Size ActivityIndicator::styleSize() const {
    return style_ == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicator::setActivityIndicatorViewStyle(Style style) {
    // The frame stays as it is; only styleSize() follows the new style.
    style_ = style;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // Applies at once: passing false reveals a stopped spinner.
    setHidden(hides && !animating_);
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

Size ActivityIndicator::sizeThatFits(Size size) const {
    (void)size;
    return styleSize();
}

void ActivityIndicator::describe(ViewDescription& description) const {
    View::describe(description);
    if (animating_) {
        description.states.push_back("animating");
    }
}

}  // namespace parlivo::ui
