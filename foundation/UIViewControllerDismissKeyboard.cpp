/*
 * Lets a tap anywhere on a screen's view end its editing while the keyboard is up. Each setup call
 * makes one recognizer, which joins the view on the will-show notification and leaves it on
 * will-hide, so it takes no taps while the keyboard is away.
 */
#include "foundation/UIViewControllerDismissKeyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo::UIViewControllerDismissKeyboard {

void setupForDismissKeyboard(const std::shared_ptr<ui::ViewController>& controller) {
    // Weak, so that neither the observers nor the recognizer's own action keeps the screen alive;
    // once it is gone, they do nothing.
    const std::weak_ptr<ui::ViewController> weakController = controller;
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->addTarget(weakController, [weakController](ui::GestureRecognizer&) {
        if (const auto strong = weakController.lock()) {
            tapAnywhereToDismissKeyboard(*strong);
        }
    });
    auto& center = NotificationCenter::defaultCenter();
    // Both observers share ownership of the recognizer, so will-hide removes the very object that
    // will-show added.
    center.addObserver(weakController, "UIKeyboardWillShowNotification", nullptr,
                       [weakController, recognizer](const Notification&) {
                           if (const auto strong = weakController.lock()) {
                               strong->view()->addGestureRecognizer(recognizer);
                           }
                       });
    center.addObserver(weakController, "UIKeyboardWillHideNotification", nullptr,
                       [weakController, recognizer](const Notification&) {
                           if (const auto strong = weakController.lock()) {
                               strong->view()->removeGestureRecognizer(recognizer.get());
                           }
                       });
}

void tapAnywhereToDismissKeyboard(ui::ViewController& controller) {
    controller.view()->endEditing(true);
}

}  // namespace parlivo::UIViewControllerDismissKeyboard
