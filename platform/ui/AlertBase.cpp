/*
 * Holds the title and buttons of an alert and runs its dismissal, from the delegate's calls to
 * leaving the shared list of AlertPresentation. Whether the alert is up is read from that list,
 * not stored here.
 */
#include "platform/ui/AlertBase.h"

#include "platform/core/MainLoop.h"

namespace parlivo::ui {

AlertBase::AlertBase(std::string title, const Rect& frame) : View(frame), title_(std::move(title)) {}

void AlertBase::describe(ViewDescription& description) const {
    View::describe(description);
    for (const std::string& text : {title_, message()}) {
        if (!text.empty()) {
            description.texts.push_back(text);
        }
    }
    description.texts.insert(description.texts.end(), buttonTitles_.begin(), buttonTitles_.end());
}

int AlertBase::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertBase::buttonTitleAtIndex(int index) const {
    return hasButtonAtIndex(index) ? buttonTitles_[static_cast<std::size_t>(index)] : std::string{};
}

void AlertBase::present() {
    if (const auto self = sharedAs<AlertBase>()) {
        AlertPresentation::present(self);
    }
}

void AlertBase::pressButtonAtIndex(int index) {
    if (!isVisible() || dismissing_ || !hasButtonAtIndex(index)) {
        return;
    }
    // The clicked call may drop other owners of the alert, or dismiss it itself; in that case the
    // dismissal below finds it gone and does nothing.
    const auto keepAlive = sharedAs<AlertBase>();
    notifyClicked(index);
    dismissWithClickedButtonIndex_animated(index, true);
}

void AlertBase::dismissWithClickedButtonIndex_animated(int index, bool animated) {
    (void)animated;  // the dismissal ends on the next turn either way
    if (!isVisible() || dismissing_) {
        return;  // also a delegate dismissing the alert again from its own call
    }
    const auto self = sharedAs<AlertBase>();
    // The alert is still on the list during the next call, so isVisible() alone would let a nested
    // dismissal through.
    dismissing_ = true;
    notifyWillDismiss(index);
    endEditing(true);
    AlertPresentation::withdraw(this);
    // Cleared so that the alert can be shown and dismissed again.
    dismissing_ = false;
    // The captured pointer keeps the alert alive until this call has run.
    MainLoop::main().post([self, index] { self->notifyDidDismiss(index); });
}

}  // namespace parlivo::ui
