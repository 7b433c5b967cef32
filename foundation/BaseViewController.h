#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The base of most screens: the standard bar, bar buttons, tips, the login prompt, the alert
// with a cancel action, and the request sender (`requests()`, foundation/ScreenRequests.h).
class BaseViewController : public WithScreenRequests<ui::ViewController> {
  public:
    using Action = std::function<void()>;

    void viewDidLoad() override;

    // The stack's bar: the accent blue with white titles.
    void setStanderNavBar();
    // The back arrow "nav_back" (untinted) and an empty back title for the next screen.
    void setStanderBackButton();
    // A 30 × 30 right bar button with the image (and the selected image, the normal one when
    // its name is empty) running `action` on touch up inside.
    void setRightStanderImgButton_selectImg_withSel(const std::string& imageName,
                                                    const std::string& selectedImageName, Action action);
    // The same as the left bar button, with a highlighted image.
    void setLeftStandardImgButton_selectImg_withSel(const std::string& imageName,
                                                    const std::string& highlightedImageName, Action action);
    // In place of the standard back button: a 70 × 30 left bar button with "nav_back" pushed to
    // its left edge (content inset -95), identified as "back", running `backAction`.
    void setLeftWideBackButton();
    // A new bar item holding a 20 × 20 image button; the caller places it.
    std::shared_ptr<ui::BarButtonItem> navigationOfBarButton_withSel(const std::string& imageName,
                                                                     Action action);

    // Pops this screen, animated; the bar buttons made here call it, so a screen that leaves
    // otherwise says so by overriding it.
    virtual void backAction();
    // Called by a BaseNavigationController about to pop this screen from its top: the screen's
    // last work before it goes; answers whether the pop animates.
    virtual bool willBePoppedAnimated(bool animated) { return animated; }
    void gotoLoginView();
    // Lays a new login screen in its own navigation controller over the application window.
    void goToLoginView(const std::shared_ptr<ui::NavigationController>& navigationController);

    void showSuccessTipsToWindow(const std::string& text);
    void showSuccessTips(const std::string& text);
    void showFailedTips(const std::string& text);
    // An alert with the message and one cancel button ("确定" when the title is blank) whose
    // press runs `cancelAction`.
    void showAlertTips_withCancelTitle_withCancelAction(const std::string& message,
                                                        const std::optional<std::string>& cancelTitle,
                                                        Action cancelAction);

  private:
    // The 30 × 30 aspect-fit image button of the two standard bar buttons.
    std::shared_ptr<ui::Button> standardImageButton(const std::string& imageName,
                                                    const std::string& secondImageName, unsigned secondState,
                                                    Action action);
    // Runs `action` on touch up inside while this screen lives.
    void addTouchUpAction(ui::Button& button, Action action);
};

}  // namespace parlivo
