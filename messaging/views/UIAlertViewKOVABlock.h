#pragma once

#include <functional>
#include <memory>

#include "platform/ui/AlertView.h"

namespace parlivo::UIAlertViewKOVABlock {

using CompletionHandler = std::function<void(int buttonIndex)>;

// Shows the alert and, once it has been dismissed, calls the handler with the pressed button's
// index (once; the handler is dropped then). The alert's delegate becomes the handler's.
void showAlertWithCompletionHandler(const std::shared_ptr<ui::AlertView>& alert, CompletionHandler handler);
// Drops the alert's handler and its delegate.
void clearActionBlock(ui::AlertView& alert);

}  // namespace parlivo::UIAlertViewKOVABlock
