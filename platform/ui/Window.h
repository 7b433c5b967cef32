#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace parlivo::ui {

class ViewController;

// The root of what is on screen, the size of the screen. Its root screen's view lies at the
// bottom, window-sized; screens presented full screen and views added with addSubview go on
// top of what is there when they come. Making it visible shows the root screen (its
// viewWillAppear, then viewDidAppear) and registers the window with the application.
class Window : public View {
  public:
    // The screen's bounds by default.
    explicit Window(const Rect& frame);
    Window();
    static std::shared_ptr<Window> create() { return make<Window>(); }
    std::string kindName() const override { return "Window"; }
    bool isWindow() const override { return true; }

    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    // The former root's view leaves the window; on a visible window the former root
    // disappears and the new one appears at once.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // The device turned to `orientation` (an InterfaceOrientation, InterfaceRotation.h). The interface
    // follows when the screen in charge (the root, or the last screen presented over it) autorotates and
    // supports that orientation: the status bar takes it, then the screens on show that are
    // InterfaceRotationObservers hear it. Sizes stay as they are. Answers whether it turned.
    bool rotateToInterfaceOrientation(int orientation);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Whether makeKeyAndVisible has shown the window.
    bool isVisible() const { return visible_; }

  private:
    std::shared_ptr<ViewController> rootViewController_;
    bool visible_ = false;
};

}  // namespace parlivo::ui
