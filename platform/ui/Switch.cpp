/*
 * Keeps an on/off control at the fixed size kSize, whatever frame it is given: only the origin is
 * used.
 */
#include "platform/ui/Switch.h"

namespace parlivo::ui {

Switch::Switch(const Rect& frame) : Control({frame.origin, kSize}) {}

void Switch::setOn_animated(bool on, bool animated) {
    (void)animated;
    setOn(on);
}

void Switch::setFrame(const Rect& frame) {
    Control::setFrame({frame.origin, kSize});
}

Size Switch::sizeThatFits(Size size) const {
    (void)size;
    return kSize;
}

void Switch::touchEndedInside(const Touch& touch) {
    (void)touch;
    // The state flips before the event goes out, so handlers already see the new one.
    on_ = !on_;
    setNeedsDisplay();
    sendActionsForControlEvents(ValueChanged);
}

void Switch::describe(ViewDescription& description) const {
    Control::describe(description);
    description.states.push_back(on_ ? "on" : "off");
}

}  // namespace parlivo::ui
