#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TargetActions.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class Control;

// The events a control sends to its targets (bit values as the platform's).
enum ControlEvents : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

// The state of a control, and the keys of a button's per-state titles and images.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into events for its targets: a touch that begins on an enabled
// control highlights it and sends TouchDown; lifted inside its bounds it sends TouchUpInside,
// outside TouchUpOutside; a cancelled touch sends TouchCancel. A disabled control ignores
// touches and passes them on along the responder chain.
class Control : public View {
  public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(const Rect& frame = {});
    static std::shared_ptr<Control> create(const Rect& frame = {}) { return make<Control>(frame); }
    std::string kindName() const override { return "Control"; }
    void describe(ViewDescription& description) const override;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // Normal, or the combination of Highlighted, Disabled and Selected that holds.
    unsigned state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // Registers `action` for the events (a mask of ControlEvents). It runs only while `owner`
    // lives; pass the control itself for an action that belongs to nothing else.
    void addTarget(std::weak_ptr<const void> owner, unsigned events, Action action);
    // Removes the owner's actions for the events; a null owner removes everyone's.
    void removeTarget(const void* owner, unsigned events = AllEvents);
    // Whether a live action is registered for any of the events.
    bool hasActionsForControlEvents(unsigned events) const { return targets_.hasActionsFor(events); }
    // Sends the events to their actions now, as a touch or an edit would.
    void sendActionsForControlEvents(unsigned events);

    void touchesBegan_withEvent(const Touch& touch) override;
    void touchesEnded_withEvent(const Touch& touch) override;
    void touchesCancelled_withEvent(const Touch& touch) override;

  protected:
    // Called when a tracked touch ends inside the control, before TouchUpInside is sent;
    // switches, sliders and segmented controls change their value here.
    virtual void touchEndedInside(const Touch& touch) { (void)touch; }
    // Called when enabled, selected or highlighted changes.
    virtual void stateChanged() {}

  private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    TargetActions<Control&> targets_;
};

}  // namespace parlivo::ui
