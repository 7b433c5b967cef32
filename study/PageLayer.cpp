/*
 * Keeps the buttons of a page layer and moves them on and off the parent view, while subclasses
 * decide which buttons there are. The list is the layer's sole record of its buttons, so
 * clearCtrls has to come before a loadSource that empties it.
 */
#include "study/PageLayer.h"

#include "study/BookStudyGate.h"
#include "study/BookStudyViewModel.h"

namespace parlivo {

void PageLayer::addCtrls() {
    const auto parent = parentView();
    if (!parent) {
        return;
    }
    for (const auto& button : arrCtrlsSource_) {
        parent->addSubview(button);
    }
}

void PageLayer::clearCtrls() {
    for (const auto& button : arrCtrlsSource_) {
        button->removeFromSuperview();
    }
}

std::shared_ptr<ui::Button> PageLayer::addButton(const ui::Rect& frame, int tag,
                                                 std::function<void(ui::Button& sender)> onTap) {
    auto button = ui::Button::create(frame);
    button->setTag(tag);
    // The layer is registered as a weak target, so a button does not keep its layer alive.
    button->addTarget(weak_from_this(), ui::TouchUpInside, [onTap = std::move(onTap)](ui::Control& sender) {
        onTap(static_cast<ui::Button&>(sender));
    });
    arrCtrlsSource_.push_back(button);
    return button;
}

ui::Rect PageLayer::placed(double x, double y, double width, double height) const {
    // At scale 0.5 with the picture at (20, 10), the area (100, 40, 60, 30) lands at (70, 30, 30,
    // 15).
    return {x * scale_ + rectFit_.origin.x, y * scale_ + rectFit_.origin.y, width * scale_, height * scale_};
}

bool PageLayer::tapPasses() const {
    const auto model = modelBookStudy();
    return model && BookStudyGate::tapPasses(*model);
}

}  // namespace parlivo
