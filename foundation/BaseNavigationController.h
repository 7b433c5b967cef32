#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace parlivo {

// The navigation controller of every stack of the application (each tab and the login
// screen): screens pushed over the first one hide the tab bar; the study screen stores its
// reading state before it is popped, and the messaging home is popped without animation.
class BaseNavigationController : public ui::NavigationController {
  public:
    void pushViewController_animated(std::shared_ptr<ui::ViewController> viewController,
                                     bool animated) override;
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override;
    // A one-finger swipe to the right on the view pops when there is more than one screen.
    void addSwipeRecognizer();
};

}  // namespace parlivo
