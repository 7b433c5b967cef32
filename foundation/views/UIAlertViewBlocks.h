#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

namespace parlivo::UIAlertViewBlocks {

using DismissBlock = std::function<void(int buttonIndex)>;
using CancelBlock = std::function<void()>;

// Shows an alert with the title and message (empty: none), the cancel button when a title is
// given (index 0) and the other buttons in order, and returns it. Each alert keeps its own
// blocks, so answering one alert never runs the blocks of another that is up at the same time.
// When it has been dismissed: the cancel button runs onCancel; any other button runs onDismiss
// with its index − 1 (with a cancel button the first other button gives 0; without one the
// first button gives −1). An empty block is not called.
std::shared_ptr<ui::AlertView>
showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
    std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, DismissBlock onDismiss, CancelBlock onCancel);

// An alert with only the title and the cancel button "确定", which does nothing more: how the
// sign-in forms say what is wrong.
void alertTitled(const std::string& title);

// The dismissal answer of an alert shown above: runs that alert's blocks as described, once.
// An alert not shown through this call has no blocks, and nothing runs.
void alertView_didDismissWithButtonIndex(ui::AlertView& alertView, int buttonIndex);

}  // namespace parlivo::UIAlertViewBlocks
