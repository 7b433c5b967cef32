#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

namespace parlivo {

// An alert whose pressed button goes to a handler that the alert itself owns: each alert runs
// only its own handler, whatever other alerts are up. The handler runs once, when the alert
// has been dismissed (the alert's "did dismiss" moment), and is dropped then, so a handler
// that holds its alert does not keep it alive. The alert's delegate stays free for others.
class BlockAlert : public ui::AlertView {
  public:
    using Handler = std::function<void(ui::AlertView& alert, int buttonIndex)>;

    BlockAlert(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
               const std::vector<std::string>& otherButtonTitles, Handler handler);
    static std::shared_ptr<BlockAlert> create(std::string title, std::string message,
                                              std::optional<std::string> cancelButtonTitle,
                                              const std::vector<std::string>& otherButtonTitles,
                                              Handler handler) {
        return ui::make<BlockAlert>(std::move(title), std::move(message), std::move(cancelButtonTitle),
                                    otherButtonTitles, std::move(handler));
    }
    // Creates and shows it.
    static std::shared_ptr<BlockAlert> showWithTitle(std::string title, std::string message,
                                                     std::optional<std::string> cancelButtonTitle,
                                                     const std::vector<std::string>& otherButtonTitles,
                                                     Handler handler);

    bool hasHandler() const { return static_cast<bool>(handler_); }
    // Hands `buttonIndex` to the handler and drops it; nothing once it has run.
    void runHandler(int buttonIndex);

  protected:
    void notifyDidDismiss(int index) override;

  private:
    Handler handler_;
};

}  // namespace parlivo
