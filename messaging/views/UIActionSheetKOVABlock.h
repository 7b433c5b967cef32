#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/TabBar.h"

namespace parlivo::UIActionSheetKOVABlock {

using CompletionHandler = std::function<void(int buttonIndex)>;

// Shows the sheet in the view and, once it has been dismissed, calls the handler with the
// pressed button's index (once; the handler is dropped then). A view outside any window shows
// it from the tab bar in landscape, else shows it in the view one second later.
void showInView_completionHandler(const std::shared_ptr<ui::ActionSheet>& sheet,
                                  const std::shared_ptr<ui::View>& view, CompletionHandler handler);
// The main tab bar when the status bar is in landscape and the key window's root is a tab bar
// controller; else null.
std::shared_ptr<ui::TabBar> tabbarForPresent();
// Drops the sheet's handler and its delegate.
void clearActionBlock(ui::ActionSheet& sheet);

}  // namespace parlivo::UIActionSheetKOVABlock
