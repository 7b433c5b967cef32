/*
 * Keeps a row of buttons in step with one selected index and tells registered actions when a tap
 * changes it. Every button carries its insertion position, so a tap leads back to an index; the
 * index is stored, refresh marks the matching button, and then the actions run. Setting the index
 * from code stores and marks in the same way but runs no action. Per-segment styling goes through
 * segmentAt, where an index outside the row becomes null and the call has no effect.
 */
#include "messaging/rooms/views/KOVAChatroomSegmentedControl.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace parlivo {

void KOVAChatroomSegmentedControl::insertSegmentWithTitle(const std::string& title) {
    auto button = ui::Button::create();
    button->setTitle_forState(title, ui::ControlStateNormal);
    // The size before the push is the new button's index: 0 for the first, 1 for the second.
    // Segments are only appended, so a tag stays right.
    const int tag = static_cast<int>(segments_.size());
    button->setTag(tag);
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [this, tag](ui::Control&) { onSegmentTouchUpInside(tag); });
    segments_.push_back(button);
    addSubview(button);
    refresh();
}

void KOVAChatroomSegmentedControl::setSelectedSegmentIndex(int index) {
    // Stored unchecked: an index without a segment leaves all buttons unselected, and takes effect
    // once that segment is inserted, since insertion refreshes too.
    selectedIndex_ = index;
    refresh();
}

ui::Button* KOVAChatroomSegmentedControl::segmentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(segments_.size())) {
        return nullptr;
    }
    return segments_[static_cast<std::size_t>(index)].get();
}

void KOVAChatroomSegmentedControl::setBackgroundImage_forState_atIndex(ui::ImagePtr image, unsigned state,
                                                                       int index) {
    if (auto* segment = segmentAt(index)) {
        segment->setBackgroundImage_forState(std::move(image), state);
    }
}

void KOVAChatroomSegmentedControl::setTitleColor_forState_atIndex(std::optional<ui::Color> color,
                                                                  unsigned state, int index) {
    if (auto* segment = segmentAt(index)) {
        segment->setTitleColor_forState(std::move(color), state);
    }
}

void KOVAChatroomSegmentedControl::setFont_atIndex(const ui::Font& font, int index) {
    if (auto* segment = segmentAt(index)) {
        segment->titleLabel()->setFont(font);
    }
}

void KOVAChatroomSegmentedControl::addTarget_action_forControlEvents(std::weak_ptr<const void> target,
                                                                     Action action, unsigned events) {
    if (events != ui::ValueChanged) {
        return;
    }
    invocations_.push_back(Invocation{std::move(target), std::move(action)});
}

void KOVAChatroomSegmentedControl::refresh() {
    for (const auto& segment : segments_) {
        segment->setSelected(false);
    }
    if (auto* selected = segmentAt(selectedIndex_)) {
        selected->setSelected(true);
    }
}

void KOVAChatroomSegmentedControl::onSegmentTouchUpInside(int tag) {
    if (tag == selectedIndex_) {
        return;
    }
    // Index and look change before the actions run, so an action reading selectedSegmentIndex()
    // from its sender gets the new value.
    selectedIndex_ = tag;
    refresh();
    invokeValueChangedAction();
}

void KOVAChatroomSegmentedControl::invokeValueChangedAction() {
    // An action may add another; it runs from the next change on.
    const auto invocations = invocations_;
    for (const auto& invocation : invocations) {
        if (!invocation.target.expired()) {
            invocation.action(*this);
        }
    }
}

void KOVAChatroomSegmentedControl::layoutSubviews() {
    if (segments_.empty()) {
        return;
    }
    const auto size = bounds().size;
    const double width = size.width / static_cast<double>(segments_.size());
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        // Three segments in a width of 300 start at 0, 100 and 200.
        segments_[index]->setFrame(ui::Rect{{static_cast<double>(index) * width, 0}, {width, size.height}});
    }
}

}  // namespace parlivo
