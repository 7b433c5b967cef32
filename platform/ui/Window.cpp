#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

Window::Window(const Rect& frame) : View(frame) {}

Window::Window() : Window(Screen::mainScreen().bounds()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) {
        return;
    }
    const auto keepAlive = sharedAs<Window>();
    const auto former = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (former) {
        if (visible_) {
            former->beginAppearanceTransition(false, false);
        }
        if (former->isViewLoaded() && former->view()->superview().get() == this) {
            former->view()->removeFromSuperview();
        }
        former->setWindowRoot(false);
        if (visible_) {
            former->endAppearanceTransition();
        }
    }
    if (!rootViewController_) {
        return;
    }
    rootViewController_->setWindowRoot(true);
    const auto rootView = rootViewController_->view();
    rootView->setFrame(bounds());
    rootView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    insertSubview_atIndex(rootView, 0);
    if (visible_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
    if (visible_) {
        return;
    }
    visible_ = true;
    if (rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

void Window::makeKeyWindow() {
    Application::sharedApplication().windowBecameKey(sharedAs<Window>());
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication().keyWindow().get() == this;
}

}  // namespace parlivo::ui
