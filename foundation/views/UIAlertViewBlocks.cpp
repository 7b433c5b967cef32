/*
 * Shows alerts whose answers run the caller's blocks. Both blocks move into one handler handed
 * over with the alert, and the dismissal call reaches it through the alert itself, so no lookup
 * table is needed.
 */
#include "foundation/views/UIAlertViewBlocks.h"

#include "platform/widgets/BlockAlert.h"

namespace parlivo::UIAlertViewBlocks {

std::shared_ptr<ui::AlertView>
showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
    std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, DismissBlock onDismiss, CancelBlock onCancel) {
    // The blocks live in this alert's own handler, never in a place other alerts share.
    auto handler = [onDismiss = std::move(onDismiss), onCancel = std::move(onCancel)](ui::AlertView& alert,
                                                                                      int buttonIndex) {
        // Compared with the alert's own cancel index, not with 0, because index 0 is an ordinary
        // button when there is no cancel button.
        if (buttonIndex == alert.cancelButtonIndex()) {
            if (onCancel) {
                onCancel();
            }
        } else if (onDismiss) {
            // With a cancel button and two others, the last has index 2 and reports 1.
            onDismiss(buttonIndex - 1);
        }
    };
    return BlockAlert::showWithTitle(std::move(title), std::move(message), std::move(cancelButtonTitle),
                                     otherButtonTitles, std::move(handler));
}

void alertTitled(const std::string& title) {
    showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        title, "", std::string("确定"), {}, {}, {});
}

void alertView_didDismissWithButtonIndex(ui::AlertView& alertView, int buttonIndex) {
    if (auto* alert = dynamic_cast<BlockAlert*>(&alertView)) {
        alert->runHandler(buttonIndex);
    }
}

}  // namespace parlivo::UIAlertViewBlocks
