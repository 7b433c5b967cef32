#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo::UIViewControllerDismissKeyboard {

// While the keyboard is up, a tap anywhere on the screen's view closes it.
void setupForDismissKeyboard(const std::shared_ptr<ui::ViewController>& controller);
// Ends editing in the screen's view, forced.
void tapAnywhereToDismissKeyboard(ui::ViewController& controller);

}  // namespace parlivo::UIViewControllerDismissKeyboard
