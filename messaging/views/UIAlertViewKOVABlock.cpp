#include "messaging/views/UIAlertViewKOVABlock.h"

#include <map>
#include <utility>

namespace parlivo::UIAlertViewKOVABlock {

namespace {

// The alert's delegate holding its handler; kept here until the alert is dismissed or cleared,
// since the alert holds its delegate weakly. Main thread only.
class HandlerDelegate : public ui::AlertViewDelegate {
  public:
    explicit HandlerDelegate(CompletionHandler handler) : handler_(std::move(handler)) {}
    void alertView_didDismissWithButtonIndex(ui::AlertView& alertView, int buttonIndex) override;

  private:
    CompletionHandler handler_;
};

std::map<const ui::AlertView*, std::shared_ptr<HandlerDelegate>>& keptDelegates() {
    static std::map<const ui::AlertView*, std::shared_ptr<HandlerDelegate>> delegates;
    return delegates;
}

void HandlerDelegate::alertView_didDismissWithButtonIndex(ui::AlertView& alertView, int buttonIndex) {
    auto handler = std::move(handler_);
    keptDelegates().erase(&alertView);  // may destroy this delegate: nothing of it is used after
    if (handler) {
        handler(buttonIndex);
    }
}

}  // namespace

void showAlertWithCompletionHandler(const std::shared_ptr<ui::AlertView>& alert, CompletionHandler handler) {
    auto delegate = std::make_shared<HandlerDelegate>(std::move(handler));
    alert->setDelegate(delegate);
    keptDelegates()[alert.get()] = std::move(delegate);
    alert->show();
}

void clearActionBlock(ui::AlertView& alert) {
    alert.setDelegate({});
    keptDelegates().erase(&alert);
}

}  // namespace parlivo::UIAlertViewKOVABlock
