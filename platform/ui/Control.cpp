/*
 * Turns touches into control events and keeps the enabled, selected and highlighted flags. A touch
 * that begins while enabled sets tracking_, and the end or cancel handler acts only while that is
 * set, otherwise passing the touch to View. State setters do nothing for an unchanged value; a
 * change calls stateChanged and then asks for a redraw.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Touch.h"

namespace parlivo::ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Cleared directly rather than through setHighlighted, so stateChanged runs once for the whole
    // change. With tracking_ off, a touch in progress ends without TouchUpInside or TouchCancel.
    if (!enabled) {
        highlighted_ = false;
        tracking_ = false;
    }
    stateChanged();
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    stateChanged();
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    stateChanged();
    setNeedsDisplay();
}

// The bits combine: disabled and selected gives 2 | 4 = 6.
unsigned Control::state() const {
    unsigned result = ControlStateNormal;
    if (highlighted_) {
        result |= ControlStateHighlighted;
    }
    if (!enabled_) {
        result |= ControlStateDisabled;
    }
    if (selected_) {
        result |= ControlStateSelected;
    }
    return result;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::addTarget(std::weak_ptr<const void> owner, unsigned events, Action action) {
    targets_.add(std::move(owner), events, std::move(action));
}

void Control::removeTarget(const void* owner, unsigned events) {
    targets_.remove(owner, events);
}

void Control::sendActionsForControlEvents(unsigned events) {
    // An action may drop the last other reference to this control while targets_ is still sending.
    const auto keepAlive = sharedAs<Control>();
    targets_.send(events, *this);
}

void Control::touchesBegan_withEvent(const Touch& touch) {
    if (!enabled_) {
        View::touchesBegan_withEvent(touch);
        return;
    }
    // Set before the actions run, so a TouchDown action that disables the control can clear it
    // again.
    tracking_ = true;
    setHighlighted(true);
    // A second tap sends both bits in one call, not two.
    sendActionsForControlEvents(touch.tapCount > 1 ? TouchDown | TouchDownRepeat : TouchDown);
}

void Control::touchesEnded_withEvent(const Touch& touch) {
    if (!tracking_) {
        View::touchesEnded_withEvent(touch);
        return;
    }
    // Held across the whole method, because members are still used after setHighlighted and
    // touchEndedInside have run overridable code.
    const auto keepAlive = sharedAs<Control>();
    tracking_ = false;
    setHighlighted(false);
    if (bounds().contains(touch.locationInView(this))) {
        touchEndedInside(touch);
        sendActionsForControlEvents(TouchUpInside);
    } else {
        sendActionsForControlEvents(TouchUpOutside);
    }
}

void Control::touchesCancelled_withEvent(const Touch& touch) {
    if (!tracking_) {
        View::touchesCancelled_withEvent(touch);
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

// The state words every control shows; kinds add their value.
void Control::describe(ViewDescription& description) const {
    // The base description goes first; the state words then follow in a fixed order.
    View::describe(description);
    if (selected_) {
        description.states.push_back("selected");
    }
    if (!enabled_) {
        description.states.push_back("disabled");
    }
    if (highlighted_) {
        description.states.push_back("highlighted");
    }
}

}  // namespace parlivo::ui
