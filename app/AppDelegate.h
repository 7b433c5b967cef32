#pragma once

#include <memory>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace parlivo {

// The application delegate: the one window and the login navigation controller that any screen
// lays over the window when it sends the user to sign in.
class AppDelegate : public ui::ApplicationDelegate {
  public:
    // The running application's delegate when it is an AppDelegate, else null.
    static std::shared_ptr<AppDelegate> shared();

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    const std::shared_ptr<ui::NavigationController>& naviLogin() const { return naviLogin_; }
    void setNaviLogin(std::shared_ptr<ui::NavigationController> naviLogin) {
        naviLogin_ = std::move(naviLogin);
    }

  private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> naviLogin_;
};

}  // namespace parlivo
