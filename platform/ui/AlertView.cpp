/*
 * Builds an alert's buttons and text fields, sizes and presents it, and passes its events to a
 * weakly held delegate. The constructor adds the buttons and setAlertViewStyle makes the fields;
 * show then computes the frame from both, so a style set later is not counted in the height. The
 * notify methods forward to the delegate if it still exists, while cancelBySystem hands it the
 * dismissal itself.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Screen.h"

namespace parlivo::ui {

namespace {

constexpr double kWidth = 270;
constexpr double kTextHeight = 60;
constexpr double kFieldHeight = 30;
constexpr double kAlertButtonHeight = 44;

}  // namespace

// cancelBySystem does nothing after this call, so an override has to dismiss the alert itself.
void AlertViewDelegate::alertViewCancel(AlertView& alertView) {
    alertView.dismissWithClickedButtonIndex_animated(alertView.cancelButtonIndex(), false);
}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : AlertBase(std::move(title), {0, 0, kWidth, kTextHeight}),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
    if (cancelButtonTitle) {
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
    }
    for (const auto& buttonTitle : otherButtonTitles) {
        addButtonWithTitle(buttonTitle);
    }
}

void AlertView::setAlertViewStyle(Style style) {
    style_ = style;
    // Setting even the same style again discards the old fields with whatever was typed in them.
    for (const auto& field : textFields_) {
        field->removeFromSuperview();
    }
    textFields_.clear();
    const int count = style == Style::Default ? 0 : style == Style::LoginAndPasswordInput ? 2 : 1;
    for (int index = 0; index < count; ++index) {
        // Two fields start at y 60 and 90, each 24 high, which leaves a gap of 6 below each.
        auto field =
            TextField::create({15, kTextHeight + index * kFieldHeight, kWidth - 30, kFieldHeight - 6});
        field->setBorderStyle(TextField::BorderStyle::Line);
        // Index 1 exists only for LoginAndPasswordInput, where it is the password.
        field->setSecureTextEntry(style == Style::SecureTextInput || index == 1);
        addSubview(field);
        textFields_.push_back(std::move(field));
    }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(textFields_.size())) {
        return nullptr;
    }
    return textFields_[static_cast<std::size_t>(index)];
}

void AlertView::show() {
    if (isVisible()) {
        return;
    }
    // Each button counts as a full row: one field and two buttons give 60 + 30 + 88 = 178.
    const double height = kTextHeight + static_cast<double>(textFields_.size()) * kFieldHeight +
                          numberOfButtons() * kAlertButtonHeight;
    const Rect screen = Screen::mainScreen().bounds();
    setFrame({screen.midX() - kWidth / 2, screen.midY() - height / 2, kWidth, height});
    present();
    if (!textFields_.empty()) {
        textFields_.front()->becomeFirstResponder();
    }
}

void AlertView::cancelBySystem() {
    if (!isVisible()) {
        return;
    }
    // The delegate may drop the last other reference to this alert while it is being dismissed.
    const auto keepAlive = sharedAs<AlertView>();
    if (const auto listener = delegate()) {
        listener->alertViewCancel(*this);
    } else {
        dismissWithClickedButtonIndex_animated(cancelButtonIndex(), false);
    }
}

void AlertView::notifyClicked(int index) {
    if (const auto listener = delegate()) {
        listener->alertView_clickedButtonAtIndex(*this, index);
    }
}

void AlertView::notifyWillDismiss(int index) {
    if (const auto listener = delegate()) {
        listener->alertView_willDismissWithButtonIndex(*this, index);
    }
}

void AlertView::notifyDidDismiss(int index) {
    if (const auto listener = delegate()) {
        listener->alertView_didDismissWithButtonIndex(*this, index);
    }
}

}  // namespace parlivo::ui
