/*
 * Passes the pressed button's index to a handler that runs at most once, when the base class has
 * finished its own dismissal notice.
 */
#include "platform/widgets/BlockAlert.h"

namespace parlivo {

BlockAlert::BlockAlert(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                       const std::vector<std::string>& otherButtonTitles, Handler handler)
    : AlertView(std::move(title), std::move(message), {}, std::move(cancelButtonTitle), otherButtonTitles),
      handler_(std::move(handler)) {}

std::shared_ptr<BlockAlert> BlockAlert::showWithTitle(std::string title, std::string message,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      const std::vector<std::string>& otherButtonTitles,
                                                      Handler handler) {
    auto alert = create(std::move(title), std::move(message), std::move(cancelButtonTitle), otherButtonTitles,
                        std::move(handler));
    alert->show();
    return alert;
}

void BlockAlert::runHandler(int buttonIndex) {
    // The handler leaves the member before it is called, so a nested runHandler finds nothing to
    // run, and its captures are released when this function returns.
    const auto handler = std::move(handler_);
    // A moved-from std::function has an unspecified value; only the explicit null makes hasHandler
    // reliably false.
    handler_ = nullptr;
    if (handler) {
        handler(*this, buttonIndex);
    }
}

void BlockAlert::notifyDidDismiss(int index) {
    AlertView::notifyDidDismiss(index);
    runHandler(index);
}

}  // namespace parlivo
