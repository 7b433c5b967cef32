#include "foundation/views/UIViewControllerDismissKeyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo::UIViewControllerDismissKeyboard {

// The recogniser and the notification centre hold the controller weakly as the owner of these
// callbacks and keep it alive while one runs, so they may use it directly.
void setupForDismissKeyboard(const std::shared_ptr<ui::ViewController>& controller) {
    const std::weak_ptr<ui::ViewController> owner = controller;
    auto* const screen = controller.get();
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->addTarget(owner, [screen](ui::GestureRecognizer&) { tapAnywhereToDismissKeyboard(*screen); });
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(
        owner, "UIKeyboardWillShowNotification", nullptr,
        [screen, recognizer](const Notification&) { screen->view()->addGestureRecognizer(recognizer); });
    center.addObserver(owner, "UIKeyboardWillHideNotification", nullptr,
                       [screen, recognizer](const Notification&) {
                           screen->view()->removeGestureRecognizer(recognizer.get());
                       });
}

void tapAnywhereToDismissKeyboard(ui::ViewController& controller) {
    controller.view()->endEditing(true);
}

}  // namespace parlivo::UIViewControllerDismissKeyboard
