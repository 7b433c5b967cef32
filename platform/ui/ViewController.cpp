/*
 * Gives a screen its life cycle: the root view loads on first use, appearance moves through begin
 * and end pairs, and screens link into containers and presentations. Each begin or end runs the
 * screen's own hook first and then goes down to the children. Appearance is started by a
 * container, by a presentation, or by the root view itself when the screen stands alone.
 * Presenting and dismissing begin the transition at once and post its end to the main loop, so the
 * links between screens must survive in between. The base hooks also run steps shared by the
 * application's screens, such as bar styling and restoring the keyboard focus.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

// The root view that loadView makes: it tells its controller about layout passes and about
// entering and leaving a window.
class ControllerRootView : public View {
  public:
    using View::View;

    // Holds the controller for the whole pass, so the will and did hooks reach the same object. A
    // controller that installs a root view of another kind does not get these two calls from here.
    void layoutSubviews() override {
        const auto controller = owner();
        if (controller) {
            controller->viewWillLayoutSubviews();
        }
        View::layoutSubviews();
        if (controller) {
            controller->viewDidLayoutSubviews();
        }
    }

  protected:
    void didMoveToWindow() override {
        View::didMoveToWindow();
        if (const auto controller = owner()) {
            controller->rootViewWindowChanged(window() != nullptr);
        }
    }

  private:
    // Null before setView links the view, after the view is replaced, and once the controller is
    // gone, because the link is weak.
    std::shared_ptr<ViewController> owner() const {
        return std::dynamic_pointer_cast<ViewController>(controllerResponder());
    }
};

// Tests the controller it is given before climbing. Callers pass their parent, so a navigation
// controller asking for its navigation controller gets an outer one or null, not itself.
template <class T>
std::shared_ptr<T> nearestAncestorOfKind(std::shared_ptr<ViewController> controller) {
    for (; controller; controller = controller->parentViewController()) {
        if (auto found = std::dynamic_pointer_cast<T>(controller)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Runs before a derived constructor's body, so a derived screen can still override the default set
// here.
ViewController::ViewController() {
    swizzling_initWithNibName_bundle();
}

ViewController::~ViewController() = default;

// ---- The view ---------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    // A view installed through setView before the first call here is returned as it is, without
    // loadView or viewDidLoad.
    if (!view_) {
        loadView();
        // An override of loadView may leave the view unset; the base version then supplies a plain
        // root view.
        if (!view_) {
            ViewController::loadView();
        }
        // Runs once view_ is set, so calls to view() inside viewDidLoad return at once instead of
        // loading again.
        viewDidLoad();
    }
    return view_;
}

// Unlinks the old view first, so its layout and window events stop reaching this controller. The
// new link comes from weak_from_this(), which is empty inside a constructor, so call this only
// once a shared pointer owns the controller.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) {
        view_->setControllerResponder({});
    }
    view_ = std::move(view);
    if (view_) {
        view_->setControllerResponder(weak_from_this());
    }
}

void ViewController::loadView() {
    setView(make<ControllerRootView>(Screen::mainScreen().bounds()));
}

void ViewController::viewDidLoad() {
    swizzling_viewDidLoad();
}

void ViewController::setTopLayoutGuideLength(double length) {
    // Does not force the view to load; a length that arrives before loading is dropped, not
    // remembered.
    if (view_) {
        scrollViewInsetAdjustment_.apply(*view_, length);
    }
}

// ---- Appearance -------------------------------------------------------------------------

void ViewController::viewWillAppear(bool animated) {
    swizzling_viewWillAppear(animated);
}

void ViewController::viewDidAppear(bool animated) {
    swizzling_viewDidAppear(animated);
}

void ViewController::viewWillDisappear(bool animated) {
    swizzling_viewWillDisappear(animated);
}

void ViewController::viewDidDisappear(bool animated) {
    (void)animated;
}

// Starts a change of visibility; endAppearanceTransition finishes it. A call in the direction
// already taken does nothing, for the children too. Turning round midway is allowed: Appearing
// followed by begin(false) becomes Disappearing, and the next end then reports only
// viewDidDisappear.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // A hook may release the last outside reference to this screen, so it is held until the
    // children have been told.
    const auto keepAlive = sharedAs<ViewController>();
    if (isAppearing == this->isAppearing()) {
        return;
    }
    transitionAnimated_ = animated;
    if (isAppearing) {
        // Loads the view now, so that viewDidLoad comes before viewWillAppear.
        view();
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
        installChildViews();
    } else {
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (const auto& child : childViewControllersForAppearance()) {
        child->beginAppearanceTransition(isAppearing, animated);
    }
}

// Closes whichever transition is open and does nothing when none is, so a surplus end is harmless.
// The state settles before the hook runs.
void ViewController::endAppearanceTransition() {
    const auto keepAlive = sharedAs<ViewController>();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (const auto& child : childViewControllersForAppearance()) {
        child->endAppearanceTransition();
    }
}

// True from the start of an appearance, not just from its end, which is what lets begin recognise
// a repeated call.
bool ViewController::isAppearing() const {
    return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
}

// Returns a copy, so the loops in begin and end stay valid when a hook adds or removes children.
std::vector<std::shared_ptr<ViewController>> ViewController::childViewControllersForAppearance() const {
    return children_;
}

void ViewController::rootViewWindowChanged(bool inWindow) {
    if (windowRoot_ || parent_.lock() || presenting_.lock()) {
        return;  // the window, the container or the presentation drives its appearance
    }
    // Nothing animates here, so both halves run back to back.
    beginAppearanceTransition(inWindow, false);
    endAppearanceTransition();
}

// ---- Titles and items -------------------------------------------------------------------

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem()->setTitle(title);
    // Does not create a tab bar item for the title's sake; tabBarItem() copies title_ when it
    // makes one later.
    if (tabBarItem_) {
        tabBarItem_->setTitle(title);
    }
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<NavigationItem>();
    }
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
    // Looks at the direct parent only: a screen nested deeper does not notify the tab bar
    // controller.
    if (const auto tabs = std::dynamic_pointer_cast<TabBarController>(parent_.lock())) {
        tabs->tabBarItemsChanged();
    }
}

// ---- Containment ------------------------------------------------------------------------

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this) {
        return;
    }
    // Leaving the old parent comes first and sends the child a did-move with null. The will-move
    // call then runs while the child has no parent, so navigationController() is still null inside
    // it. The did-move for the new parent is not sent here.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = sharedAs<ViewController>();
}

void ViewController::removeFromParentViewController() {
    const auto parent = parent_.lock();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference, and the erase below would then destroy this
    // object while it is still in use.
    const auto keepAlive = sharedAs<ViewController>();
    std::erase_if(parent->children_,
                  [this](const std::shared_ptr<ViewController>& child) { return child.get() == this; });
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    return nearestAncestorOfKind<NavigationController>(parent_.lock());
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    return nearestAncestorOfKind<TabBarController>(parent_.lock());
}

// ---- Presentation -----------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::outermostAncestor() {
    // A presentation belongs to the outermost container: a screen in a navigation controller
    // inside a tab bar controller presents from the tab bar controller.
    auto controller = sharedAs<ViewController>();
    while (auto parent = controller->parentViewController()) {
        controller = parent;
    }
    return controller;
}

std::shared_ptr<ViewController> ViewController::nearestPresenter() const {
    // Starts at this screen and climbs, because the presented screen is stored on the outermost
    // ancestor and not on the child that asked.
    for (auto controller = sharedAs<ViewController>(); controller;
         controller = controller->parentViewController()) {
        if (controller->presented_) {
            return std::const_pointer_cast<ViewController>(controller);
        }
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    const auto presenter = nearestPresenter();
    return presenter ? presenter->presented_ : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    // Only the root of a presented tree carries the link, so a screen inside a presented
    // navigation controller finds it by climbing.
    for (auto controller = sharedAs<ViewController>(); controller;
         controller = controller->parentViewController()) {
        if (auto presenting = controller->presenting_.lock()) {
            return presenting;
        }
    }
    return nullptr;
}

void ViewController::presentViewController_animated_completion(
    const std::shared_ptr<ViewController>& controller, bool animated, Completion completion) {
    if (!controller || weak_from_this().expired()) {
        return;
    }
    const auto presenter = outermostAncestor();
    // Refuses a second presentation from the same presenter, and a screen that is contained,
    // presented or the presenter itself. The completion is not called in that case.
    if (presenter->presented_ || controller->parent_.lock() || controller->presenting_.lock() ||
        controller == presenter) {
        spdlog::warn(
            "a screen was not presented: its presenter already presents one, or it has a place already");
        return;
    }
    // Both links must be set before the view loads and enters the window. viewDidLoad can then see
    // its presenter, and rootViewWindowChanged sees that a presentation drives the appearance and
    // stays out.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    const auto view = controller->view();
    const bool shown = presenter->isAppearing();
    if (shown) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Reads view_ directly after checking that it is loaded, so an unloaded presenter is not
    // loaded just to look for a window.
    if (const auto window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr) {
        // A screen presented while this one was loading, outside any window, shows with it.
        for (auto shown = controller; shown; shown = shown->presented_) {
            // Walks from the bottom up, and addSubview puts each view on top: if B presented C
            // while loading, B goes in first and C covers it.
            shown->view()->setFrame(window->bounds());
            window->addSubview(shown->view());
        }
    }
    // Screens are held weakly here, so one released before this runs is skipped. If a dismissal
    // comes first, the earlier of the two posted ends closes the reversed transitions and the
    // later one finds nothing open.
    MainLoop::main().post([receiver = weak_from_this(), presenter = std::weak_ptr(presenter),
                           presented = std::weak_ptr(controller), shown, completion = std::move(completion)] {
        if (shown) {
            if (const auto alive = presented.lock()) {
                alive->endAppearanceTransition();
            }
            if (const auto alive = presenter.lock()) {
                alive->endAppearanceTransition();
            }
        }
        if (completion && !receiver.expired()) {
            completion();
        }
    });
}

// Removes what this screen or an ancestor presents, otherwise the presented tree this screen is
// in. With A presenting B and B presenting C, a call on B removes C, a call on A removes both, and
// a call on C removes C. With nothing to dismiss, the completion is still posted.
void ViewController::dismissViewControllerAnimated_completion(bool animated, Completion completion) {
    auto presenter = nearestPresenter();
    if (!presenter) {
        presenter = presentingViewController();
    }
    // The dismissed screens (the one presented and those it presents in turn) stay alive
    // until their transition ends, as they would on the platform.
    std::vector<std::shared_ptr<ViewController>> dismissed;
    for (auto controller = presenter ? presenter->presented_ : nullptr; controller;
         controller = controller->presented_) {
        dismissed.push_back(controller);
    }
    // Only the last screen of the chain is tested, since those below it began disappearing when
    // they presented. Screens in the middle therefore get no appearance calls.
    const bool shown = !dismissed.empty() && dismissed.back()->isAppearing();
    if (shown) {
        dismissed.back()->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    // The views leave before the links are cleared: with presenting_ still set,
    // rootViewWindowChanged does not start a second transition.
    for (auto controller = dismissed.rbegin(); controller != dismissed.rend(); ++controller) {
        if ((*controller)->isViewLoaded()) {
            (*controller)->view_->removeFromSuperview();
        }
    }
    for (const auto& controller : dismissed) {
        controller->presented_.reset();
        controller->presenting_.reset();
    }
    if (presenter) {
        presenter->presented_.reset();
    }
    // Captures the dismissed screens strongly, so the top one can still receive viewDidDisappear
    // after its presenter let go of it.
    MainLoop::main().post([receiver = weak_from_this(), presenter = std::weak_ptr(presenter), dismissed,
                           shown, completion = std::move(completion)] {
        if (shown) {
            dismissed.back()->endAppearanceTransition();
            if (const auto alive = presenter.lock()) {
                alive->endAppearanceTransition();
            }
        }
        if (completion && !receiver.expired()) {
            completion();
        }
    });
}

// ---- Rotation and the responder chain ---------------------------------------------------

unsigned ViewController::supportedInterfaceOrientations() const {
    return Screen::mainScreen().profile() == DeviceProfile::Tablet ? InterfaceOrientationMaskAll
                                                                   : InterfaceOrientationMaskAllButUpsideDown;
}

// The root view passes events to its controller, which passes them on to that view's superview,
// and so into a container. Without a superview they go to the presenter, or stop if there is none.
// Following the chain does not load the view.
std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_) {
        if (auto superview = view_->superview()) {
            return superview;
        }
    }
    return presenting_.lock();
}

// ---- The application-wide steps ---------------------------------------------------------

void ViewController::swizzling_initWithNibName_bundle() {
    // Every screen hides the tab bar when pushed; the main tab bar's root screens turn it off.
    hidesBottomBarWhenPushed_ = true;
}

void ViewController::swizzling_viewDidLoad() {
    // Searched when the view loads, so a screen loaded before it joins a navigation controller
    // skips all of this.
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (const auto& backImage = NavigationBar::appearance().backIndicatorImage) {
        navigation->navigationBar()->setBackIndicatorImage(backImage);
        navigation->navigationBar()->setBackIndicatorTransitionMaskImage(backImage);
    }
    // The next screen's back button shows the arrow only.
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle_style_target_action("", BarButtonItem::Style::Plain, {}, {}));
}

void ViewController::swizzling_viewWillAppear(bool animated) {
    (void)animated;
    // Only a direct child of the navigation controller styles the bar; screens nested deeper leave
    // it alone.
    const auto navigation = std::dynamic_pointer_cast<NavigationController>(parent_.lock());
    if (!navigation) {
        return;
    }
    const auto& bar = navigation->navigationBar();
    // The screens of a stack share one bar, so each sets it on appearing: null undoes the empty
    // image that a clear-bar screen left behind.
    const ImagePtr background = useClearBar() ? Image::imageWithSize({0, 0}, "clear") : nullptr;
    bar->setBackgroundImage_forBarMetrics(background, BarMetrics::Default);
    bar->setShadowImage(background);
}

void ViewController::swizzling_viewWillDisappear(bool animated) {
    (void)animated;
    const auto responder = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    // Takes the focused view only when this is its nearest controller; a field inside a child
    // screen is left to that child. Otherwise the old memory is cleared, so a later appearance
    // does not focus a stale field.
    if (responder && owningViewController(*responder).get() == this) {
        rememberedFirstResponder_ = responder;
        responder->resignFirstResponder();
    } else {
        rememberedFirstResponder_.reset();
    }
}

void ViewController::swizzling_viewDidAppear(bool animated) {
    (void)animated;
    // Waits for the end of the appearance because a view has to be in a window to take the
    // keyboard.
    if (rememberedFirstResponder_) {
        rememberedFirstResponder_->becomeFirstResponder();
    }
}

std::shared_ptr<ViewController> owningViewController(const View& view) {
    // Starts after the view itself; for a root view the first step already gives its controller.
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder()) {
        if (auto controller = std::dynamic_pointer_cast<ViewController>(responder)) {
            return controller;
        }
    }
    return nullptr;
}

}  // namespace parlivo::ui
