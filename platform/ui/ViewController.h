#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Responder.h"
#include "platform/ui/ScrollViewInsetAdjustment.h"

namespace parlivo::ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;

// The orientations a screen supports (bit values as the platform's).
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

// A screen: it owns a root view, loaded on first access, and hears when it appears and
// disappears. Controllers live in std::shared_ptr (std::make_shared); a parent owns its child
// controllers, a child knows its parent weakly, and a presenting screen owns the screen it
// presents.
//
// Appearance calls come in the platform's order; a container forwards its own appearance to
// the children it shows (childViewControllersForAppearance). Transitions apply at once and
// complete on the next turn of the main loop (viewDidAppear, viewDidDisappear, completions),
// never on a destroyed controller.
//
// Every screen has the application-wide behaviours built into this base class: each is a
// step named swizzling_… called from the base method, so a subclass that calls its base gets
// it:
//   - construction: hidesBottomBarWhenPushed is true (swizzling_initWithNibName_bundle);
//   - viewDidLoad, first: inside a navigation controller, the bar's back indicator (and its
//     transition mask) is the one of NavigationBar::appearance(), when the application set one,
//     and the navigation item's back item has the title "" (swizzling_viewDidLoad);
//   - viewWillAppear, last: on a navigation stack, a transparent bar when useClearBar()
//     answers true, else the normal bar (swizzling_viewWillAppear);
//   - viewWillDisappear: the view of this screen that has the keyboard is remembered and
//     resigns (swizzling_viewWillDisappear); viewDidAppear gives it the keyboard back
//     (swizzling_viewDidAppear).
// The edges of the screen under which a screen's view may extend (its bars' side).
enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1,
    RectEdgeLeft = 2,
    RectEdgeBottom = 4,
    RectEdgeRight = 8,
    RectEdgeAll = 15
};

class ViewController : public Responder {
  public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // ---- The view -----------------------------------------------------------------------
    // Loads the view on first access: loadView(), then viewDidLoad().
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Sets the root view (this controller becomes its next responder).
    void setView(std::shared_ptr<View> view);
    // Makes the root view: a plain view the size of the screen. Overrides call setView.
    virtual void loadView();
    virtual void viewDidLoad();
    // Around the layout of the default root view (a view from an overriding loadView does
    // not call them).
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // ---- Appearance ---------------------------------------------------------------------
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Starts appearing or disappearing: viewWillAppear / viewWillDisappear on this screen,
    // then on the children it shows (the view is loaded before appearing). Does nothing when
    // the screen already is (or is becoming) what is asked.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    // Finishes what beginAppearanceTransition started: viewDidAppear / viewDidDisappear, here
    // then in the children. Does nothing when no transition is under way.
    void endAppearanceTransition();
    // Whether the screen has appeared (or is appearing) and not begun disappearing.
    bool isAppearing() const;

    // ---- Titles and items ---------------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also the navigation item's title (and the tab bar item's, once the screen has one).
    void setTitle(const std::string& title);
    const std::shared_ptr<NavigationItem>& navigationItem();
    // Made on first use with the screen's title.
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // Without RectEdgeTop a navigation places the view below its bar even when the bar is
    // translucent. All edges by default.
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    // Whether the screen wants a transparent navigation bar.
    virtual bool useClearBar() const { return false; }
    // Whether the screen refuses to be popped by a swipe from the screen's edge.
    virtual bool forbidInteractivePop() const { return false; }
    // Told by the navigation controller that lays the view out how much of its top the status
    // bar and a translucent navigation bar cover (0 when the view starts below them): the
    // screen's content scroll view gets that room as top inset (ScrollViewInsetAdjustment.h).
    void setTopLayoutGuideLength(double length);

    // ---- Containment --------------------------------------------------------------------
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Calls the child's willMoveToParentViewController(this); the caller adds the child's
    // view and calls didMoveToParentViewController when the move is done.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Calls didMoveToParentViewController(null) once the screen has left its parent; callers
    // call willMoveToParentViewController(null) first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // The nearest navigation / tab bar controller among the ancestors, or null.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // ---- Presentation -------------------------------------------------------------------
    // Presents `controller` full screen over the window, from the outermost ancestor of this
    // screen: its view goes on top of the window. Does nothing when that ancestor already
    // presents a screen or `controller` already has a parent or a presenter.
    void presentViewController_animated_completion(const std::shared_ptr<ViewController>& controller,
                                                   bool animated, Completion completion = {});
    // Dismisses the screens presented by this screen (or its ancestors); on a presented screen
    // that presents nothing, dismisses it. The completion runs on the next turn, also when
    // nothing was presented.
    void dismissViewControllerAnimated_completion(bool animated, Completion completion = {});
    // The screen presented by this screen or its nearest ancestor that presents one.
    std::shared_ptr<ViewController> presentedViewController() const;
    // The screen presenting this screen or its nearest presented ancestor.
    std::shared_ptr<ViewController> presentingViewController() const;

    // ---- Rotation -----------------------------------------------------------------------
    virtual bool shouldAutorotate() const { return true; }
    // All but upside down on a phone, all on a tablet.
    virtual unsigned supportedInterfaceOrientations() const;

    // The screen's view's superview, else the screen presenting it.
    std::shared_ptr<Responder> nextResponder() const override;

    // ---- The application-wide steps (see the class comment) -----------------------------
    void swizzling_initWithNibName_bundle();
    void swizzling_viewDidLoad();
    void swizzling_viewWillAppear(bool animated);
    void swizzling_viewWillDisappear(bool animated);
    void swizzling_viewDidAppear(bool animated);
    // The view remembered by the last disappearance, or null.
    const std::shared_ptr<View>& rememberedFirstResponder() const { return rememberedFirstResponder_; }

    // Called by the default root view: it entered or left a window. A screen that no
    // container, window or presentation manages appears and disappears with it.
    void rootViewWindowChanged(bool inWindow);
    // Marks the screen as the root of a window, whose appearance the window drives.
    void setWindowRoot(bool isRoot) { windowRoot_ = isRoot; }

  protected:
    // The children the screen shows, which share its appearance: all of them by default.
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const;
    // Called when the screen begins to appear, after viewWillAppear and before its children
    // hear it: containers put their shown child's view in place.
    virtual void installChildViews() {}

  private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    // The ancestor with no parent (this screen when it has none).
    std::shared_ptr<ViewController> outermostAncestor();
    // This screen or its nearest ancestor that presents a screen, or null.
    std::shared_ptr<ViewController> nearestPresenter() const;

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    unsigned edgesForExtendedLayout_ = RectEdgeAll;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;
    bool windowRoot_ = false;
    std::shared_ptr<View> rememberedFirstResponder_;
    ScrollViewInsetAdjustment scrollViewInsetAdjustment_;
};

// The nearest view controller up the responder chain from `view`, or null.
std::shared_ptr<ViewController> owningViewController(const View& view);

}  // namespace parlivo::ui
