/*
 * Shows an action sheet and passes the pressed button's index to a handler. Each shown sheet gets
 * a SheetHandlerDelegate, which a static map keeps alive under the sheet's address while the sheet
 * itself refers to it weakly. Dismissal takes the entry out of the map before the handler runs;
 * clearing takes it out without running the handler.
 */
#include "messaging/views/UIActionSheetKOVABlock.h"

#include <map>
#include <utility>

#include "platform/core/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace parlivo::UIActionSheetKOVABlock {

namespace {

// Seconds before the sheet is shown in the given view when neither a window nor a tab bar was
// there to take it.
constexpr double kActionSheetRetrySeconds = 1.0;
constexpr int kLandscapeLeft = 3;
constexpr int kLandscapeRight = 4;

// The sheet's delegate holding its handler; kept here until the sheet is dismissed or cleared,
// since the sheet holds its delegate weakly. Main thread only.
class SheetHandlerDelegate : public ui::ActionSheetDelegate {
  public:
    explicit SheetHandlerDelegate(CompletionHandler handler) : handler_(std::move(handler)) {}
    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    CompletionHandler handler_;
};

std::map<const ui::ActionSheet*, std::shared_ptr<SheetHandlerDelegate>>& keptSheetDelegates() {
    static std::map<const ui::ActionSheet*, std::shared_ptr<SheetHandlerDelegate>> delegates;
    return delegates;
}

void SheetHandlerDelegate::actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet,
                                                                 int buttonIndex) {
    auto handler = std::move(handler_);
    // Erasing before the call also lets the handler show the same sheet again: the new entry is
    // then not removed by this dismissal.
    keptSheetDelegates().erase(&actionSheet);  // may destroy this delegate: nothing of it is used after
    if (handler) {
        handler(buttonIndex);
    }
}

}  // namespace

void showInView_completionHandler(const std::shared_ptr<ui::ActionSheet>& sheet,
                                  const std::shared_ptr<ui::View>& view, CompletionHandler handler) {
    auto delegate = std::make_shared<SheetHandlerDelegate>(std::move(handler));
    sheet->setDelegate(delegate);
    // The map must own the delegate before the sheet is shown. Showing the same sheet again
    // replaces the earlier entry and drops its handler uncalled.
    keptSheetDelegates()[sheet.get()] = std::move(delegate);
    if (view && view->window()) {
        sheet->showInView(view);
    } else if (const auto tabBar = tabbarForPresent()) {
        sheet->showInView(tabBar);
    } else {
        // The block shares ownership of the sheet and the view, so both outlive the delay, while
        // the handler waits in the map.
        dispatchAfter(kActionSheetRetrySeconds, DispatchQueue::main(),
                      [sheet, view] { sheet->showInView(view); });
    }
}

std::shared_ptr<ui::TabBar> tabbarForPresent() {
    auto& application = ui::Application::sharedApplication();
    const int orientation = application.statusBarOrientation();
    const auto window = application.keyWindow();
    // Any orientation other than 3 or 4 gives null, as does having no key window, so in portrait
    // the caller goes on to the delayed path.
    if ((orientation != kLandscapeLeft && orientation != kLandscapeRight) || !window) {
        return nullptr;
    }
    const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(window->rootViewController());
    return tabs ? tabs->tabBar() : nullptr;
}

void clearActionBlock(ui::ActionSheet& sheet) {
    sheet.setDelegate({});
    keptSheetDelegates().erase(&sheet);
}

}  // namespace parlivo::UIActionSheetKOVABlock
