/*
 * Holds the root screen, shows it and turns the interface. visible_ decides whether a change of
 * root sends appearance transitions at once or leaves them to the first makeKeyAndVisible. A
 * rotation is settled by the topmost presented screen alone, then announced from the root through
 * children and presented screens.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

namespace {

// Tells the screen while it is on show, then the children it shows and the screen presented
// over it, front last.
void tellRotation(const std::shared_ptr<ViewController>& screen, int from) {
    // Children are reached only through a parent that is on show. The presented screen is handled
    // outside this test, so it still hears the turn when the screen under it is covered.
    if (screen->isAppearing()) {
        if (const auto observer = std::dynamic_pointer_cast<InterfaceRotationObserver>(screen)) {
            observer->didRotateFromInterfaceOrientation(from);
        }
        const auto children = screen->childViewControllers();
        for (const auto& child : children) {
            tellRotation(child, from);
        }
    }
    // Screens are presented from the outermost ancestor: a child would answer its parent's.
    if (screen->parentViewController() == nullptr) {
        if (const auto presented = screen->presentedViewController()) {
            tellRotation(presented, from);
        }
    }
}

}  // namespace

Window::Window(const Rect& frame) : View(frame) {}

Window::Window() : Window(Screen::mainScreen().bounds()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) {
        return;
    }
    const auto keepAlive = sharedAs<Window>();
    // Moving the pointer out keeps the former root alive until the end, and the new root is
    // already in place when the former one's appearance calls run.
    const auto former = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (former) {
        if (visible_) {
            former->beginAppearanceTransition(false, false);
        }
        // The view is taken out only if it is loaded and still lies directly in this window; one
        // that has since moved elsewhere stays where it is.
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

bool Window::rotateToInterfaceOrientation(int orientation) {
    auto& application = Application::sharedApplication();
    const int from = application.statusBarOrientation();
    // The range test also keeps the shift below within bounds.
    if (!rootViewController_ || orientation == from || orientation < InterfaceOrientationPortrait ||
        orientation > InterfaceOrientationLandscapeLeft) {
        return false;
    }
    auto inCharge = rootViewController_;
    // With a root that presents A, which in turn presents B, the loop ends at B, and only B is
    // asked.
    while (const auto presented = inCharge->presentedViewController()) {
        inCharge = presented;
    }
    if (!inCharge->shouldAutorotate() ||
        (inCharge->supportedInterfaceOrientations() & (1u << orientation)) == 0) {
        return false;
    }
    // Set before the screens are told, so an observer that reads the status bar finds the new
    // orientation and gets the old one as its argument.
    application.setStatusBarOrientation(orientation);
    tellRotation(rootViewController_, from);
    return true;
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
    // A window already shown becomes key again without a second pair of appearance calls.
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
