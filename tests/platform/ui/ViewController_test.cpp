/*
 * Checks how screens learn that they come and go, who holds the keyboard focus across those
 * changes, and how the window stacks and turns its screens. A stage builds one window with
 * recording controllers that write their calls to a shared log, and the tests compare that log
 * with the expected order. Stack changes and presentations do part of their work at once and leave
 * the rest to the next turn of the main loop, so a test has to run that turn before it looks at
 * the final state. Tab switches and root replacements finish at once.
 */
#include "platform/ui/ViewController.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerRecorder.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::RecordingController;
using Log = std::vector<std::string>;

// A window whose root is a navigation stack of A (or the tabs T1 and T2), with more screens
// at hand: B and C to push, P to present.
struct Stage {
    // The log must stay the first member. Members are initialized in the order they are declared,
    // and every screen below is handed this pointer while the stage is being built.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Window> window = Window::create();
    std::shared_ptr<RecordingController> a = screen("A");
    std::shared_ptr<RecordingController> b = screen("B");
    std::shared_ptr<RecordingController> c = screen("C");
    std::shared_ptr<RecordingController> p = screen("P");
    std::shared_ptr<RecordingController> t1 = screen("T1");
    std::shared_ptr<RecordingController> t2 = screen("T2");
    // Declared after A for the same reason, since its initializer reads that member.
    std::shared_ptr<NavigationController> navigation = NavigationController::withRootViewController(a);
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();

    std::shared_ptr<RecordingController> screen(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }
    void showNavigation() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void showTabs() {
        tabs->setViewControllers({t1, t2});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }
    // The next turn of the main loop, marked in the log.
    void turn() {
        // The mark goes in before the queue runs, so whatever stands left of it happened inside
        // the call under test and whatever stands right of it was deferred.
        log->push_back("|");
        MainLoop::main().runPending();
    }
};

class AppearanceTest : public parlivo::testing::SandboxTest {};

TEST_F(AppearanceTest, CallsComeInThePlatformsOrder) {
    // A scenario has two halves: the calls made by prepare are wiped from the log, and only those
    // made by act are compared.
    struct Scenario {
        const char* name;
        std::function<void(Stage&)> prepare;
        std::function<void(Stage&)> act;
        Log expected;
    };
    // Used in the prepare steps. It runs the turn as well, so the push has settled before the next
    // step begins.
    auto push = [](Stage& s, const std::shared_ptr<ViewController>& screen, bool animated) {
        s.navigation->pushViewController_animated(screen, animated);
        s.turn();
    };
    const std::vector<Scenario> scenarios{
        {"first display",
         [](Stage&) {},
         [](Stage& s) { s.showNavigation(); },
         {"A.load", "A.willAppear", "A.didAppear"}},
        {"push",
         [](Stage& s) { s.showNavigation(); },
         [](Stage& s) {
             // The new screen loads before anyone is told anything. The "will" calls then come
             // inside the push, and the "did" calls wait for the turn.
             s.navigation->pushViewController_animated(s.b, true);
             s.turn();
         },
         {"B.load", "A.willDisappear", "B.willAppear", "|", "A.didDisappear", "B.didAppear"}},
        {"push without animation",
         [](Stage& s) { s.showNavigation(); },
         [](Stage& s) {
             // Leaving out the animation does not make the "did" calls immediate, so callers see
             // the same order either way.
             s.navigation->pushViewController_animated(s.b, false);
             s.turn();
         },
         {"B.load", "A.willDisappear", "B.willAppear", "|", "A.didDisappear", "B.didAppear"}},
        {"pop",
         [&](Stage& s) {
             s.showNavigation();
             push(s, s.b, true);
         },
         [](Stage& s) {
             s.navigation->popViewControllerAnimated(true);
             s.turn();
         },
         {"B.willDisappear", "A.willAppear", "|", "B.didDisappear", "A.didAppear"}},
        {"pop to root skips the middle screen",
         [&](Stage& s) {
             s.showNavigation();
             push(s, s.b, false);
             push(s, s.c, false);
         },
         [](Stage& s) {
             // B hears nothing, because it was covered by C and so was not on show when the stack
             // was cut back to A.
             s.navigation->popToRootViewControllerAnimated(true);
             s.turn();
         },
         {"C.willDisappear", "A.willAppear", "|", "C.didDisappear", "A.didAppear"}},
        {"present",
         [](Stage& s) { s.showNavigation(); },
         [](Stage& s) {
             // The "did" calls come the other way round from a push: the arriving P is told before
             // the leaving A. The completion runs last, in the same turn.
             s.a->presentViewController_animated_completion(s.p, true,
                                                            [&s] { s.log->push_back("completion"); });
             s.turn();
         },
         {"P.load", "A.willDisappear", "P.willAppear", "|", "P.didAppear", "A.didDisappear", "completion"}},
        {"dismiss",
         [](Stage& s) {
             s.showNavigation();
             s.a->presentViewController_animated_completion(s.p, true);
             s.turn();
         },
         [](Stage& s) {
             // Here the leaving screen is told first again, as in a pop, and the completion still
             // closes the sequence.
             s.p->dismissViewControllerAnimated_completion(true, [&s] { s.log->push_back("completion"); });
             s.turn();
         },
         {"P.willDisappear", "A.willAppear", "|", "P.didDisappear", "A.didAppear", "completion"}},
        {"tab switch",
         [](Stage& s) { s.showTabs(); },
         [](Stage& s) { s.tabs->setSelectedIndex(1); },
         {"T2.load", "T1.willDisappear", "T2.willAppear", "T1.didDisappear", "T2.didAppear"}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Each scenario gets a new stage, because a screen that had already loaded would not log
        // its load again.
        Stage stage;
        scenario.prepare(stage);
        stage.log->clear();
        scenario.act(stage);
        EXPECT_EQ(*stage.log, scenario.expected);
        // The main loop is shared by the whole process, so it is reset to keep work left by one
        // scenario out of the next.
        SingleInstance<MainLoop>::reset();
    }
}

TEST_F(AppearanceTest, APoppedScreenFinishesDisappearingAfterItsCallerLetItGo) {
    Stage stage;
    stage.showNavigation();
    stage.navigation->pushViewController_animated(stage.b, false);
    stage.turn();
    std::weak_ptr<RecordingController> popped = stage.b;
    // With the stage's own pointer gone, the navigation stack is what keeps B alive until the pop.
    stage.b.reset();
    stage.log->clear();

    // The returned pointer is a temporary that dies with this statement, so it cannot be what
    // keeps B alive on the next line.
    EXPECT_NE(stage.navigation->popViewControllerAnimated(true), nullptr);
    EXPECT_FALSE(popped.expired());  // kept by the transition
    stage.turn();
    EXPECT_EQ(*stage.log, (Log{"B.willDisappear", "A.willAppear", "|", "B.didDisappear", "A.didAppear"}));
    // Once the last call is delivered the transition lets go, and nothing else owns the screen.
    EXPECT_TRUE(popped.expired());
}

TEST_F(AppearanceTest, DeferredCallsSkipControllersDestroyedBeforeTheNextTurn) {
    bool completed = false;
    {
        // The inner scope destroys the window and its controllers while a push and a presentation
        // still have calls waiting. The flag lives outside it because the completion captures it
        // by reference.
        Stage stage;
        stage.showNavigation();
        stage.navigation->pushViewController_animated(stage.b, true);
        stage.a->presentViewController_animated_completion(stage.p, true, [&] { completed = true; });
        SingleInstance<Application>::reset();
    }
    MainLoop::main().runPending();  // must not touch the destroyed screens
    // The completion is dropped together with the other deferred calls, so code must not count on
    // it once its screens are gone.
    EXPECT_FALSE(completed);
}

TEST_F(AppearanceTest, PresentingAgainFromTheSameStackIsRefused) {
    Stage stage;
    stage.showNavigation();
    stage.a->presentViewController_animated_completion(stage.p, false);
    stage.turn();
    // P is still up, so this request changes nothing: C is not shown, and its view is not even
    // loaded.
    stage.a->presentViewController_animated_completion(stage.c, false);
    stage.turn();
    // A made the request, but the presentation belongs to the navigation controller around it. A
    // reports the same presented screen, while P names the navigation controller as its presenter.
    EXPECT_EQ(stage.navigation->presentedViewController(), stage.p);
    EXPECT_EQ(stage.a->presentedViewController(), stage.p);
    EXPECT_EQ(stage.p->presentingViewController(), stage.navigation);
    EXPECT_EQ(stage.navigation->visibleViewController(), stage.p);
    EXPECT_FALSE(stage.c->isViewLoaded());

    // Dismissing from a screen that presents nothing and is not presented still completes.
    bool completed = false;
    // C was refused above, so there is nothing to take down. The completion still runs, and P
    // stays where it is.
    stage.c->dismissViewControllerAnimated_completion(false, [&] { completed = true; });
    MainLoop::main().runPending();
    EXPECT_TRUE(completed);
    EXPECT_EQ(stage.navigation->presentedViewController(), stage.p);
}

// The stage is a member, so it is built before SetUp runs, and only showing it waits for the base
// class.
class FirstResponderTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        stage.showNavigation();
        field = TextField::create({10, 100, 200, 30});
        // The field sits in A's view, which makes A the controller that owns it and remembers it.
        stage.a->view()->addSubview(field);
    }

    Stage stage;
    std::shared_ptr<TextField> field;
};

TEST_F(FirstResponderTest, AFieldCoveredByAPushGetsTheKeyboardBackWhenItsScreenShowsAgain) {
    ASSERT_TRUE(field->becomeFirstResponder());
    stage.navigation->pushViewController_animated(stage.b, true);
    stage.turn();
    EXPECT_FALSE(field->isFirstResponder());
    // The push took the focus away, and A kept the field in mind so that it can give the focus
    // back later.
    EXPECT_EQ(stage.a->rememberedFirstResponder(), field);

    stage.navigation->popViewControllerAnimated(true);
    EXPECT_FALSE(field->isFirstResponder());  // only once the screen has appeared
    stage.turn();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(stage.a->rememberedFirstResponder(), field);  // kept
}

TEST_F(FirstResponderTest, AFirstResponderOfAnotherScreenIsNotTakenAndClearsTheMemory) {
    ASSERT_TRUE(field->becomeFirstResponder());
    stage.navigation->pushViewController_animated(stage.b, false);
    stage.turn();
    // The memory must be filled at this point, or the check for null further down would prove
    // nothing.
    ASSERT_EQ(stage.a->rememberedFirstResponder(), field);
    stage.navigation->popViewControllerAnimated(false);
    stage.turn();

    const auto overlayField = TextField::create({10, 300, 200, 30});
    // Added straight to the window, this field belongs to no controller, unlike the one in A's
    // view.
    stage.window->addSubview(overlayField);
    ASSERT_TRUE(overlayField->becomeFirstResponder());
    // A goes out of sight while the focus lies outside its view. It leaves that focus alone and
    // forgets its old field, so a later return to A has nothing to restore.
    stage.navigation->pushViewController_animated(stage.c, false);
    stage.turn();
    EXPECT_TRUE(overlayField->isFirstResponder());
    EXPECT_EQ(stage.a->rememberedFirstResponder(), nullptr);
    EXPECT_EQ(owningViewController(*overlayField), nullptr);
    EXPECT_EQ(owningViewController(*field), stage.a);
}

class WindowTest : public parlivo::testing::SandboxTest {};

TEST_F(WindowTest, AViewAddedToTheWindowLiesOverAPresentedScreen) {
    Stage stage;
    stage.showNavigation();
    stage.a->presentViewController_animated_completion(stage.p, false);
    stage.turn();
    const Point middle{160, 300};
    // The tap reports the view it hit, which makes it a probe for what lies on top at that point.
    EXPECT_EQ(TouchDispatch::tap(*stage.window, middle).view, stage.p->view());

    const auto overlay = View::create(stage.window->bounds());
    // A direct subview goes above everything already in the window, presented screens included.
    stage.window->addSubview(overlay);
    EXPECT_EQ(TouchDispatch::tap(*stage.window, middle).view, overlay);

    // A screen presented later goes over the overlay.
    stage.p->presentViewController_animated_completion(stage.c, false);
    stage.turn();
    EXPECT_EQ(TouchDispatch::tap(*stage.window, middle).view, stage.c->view());
    // The request goes to A, at the bottom of the chain. It takes down P and also C, which P had
    // presented, while the overlay stays because it was not part of any presentation.
    stage.a->dismissViewControllerAnimated_completion(false);
    stage.turn();
    EXPECT_EQ(TouchDispatch::tap(*stage.window, middle).view, overlay);
    EXPECT_EQ(stage.p->view()->superview(), nullptr);
    EXPECT_EQ(stage.c->view()->superview(), nullptr);
}

TEST_F(WindowTest, AStackAddedOverTheWindowAppearsAndDisappearsWithItsView) {
    Stage stage;
    stage.showTabs();
    // This stack is neither the window's root nor presented by anyone. Only its view is added, so
    // the appearance calls must come from the view entering and leaving the window.
    const auto login = NavigationController::withRootViewController(stage.screen("L"));
    stage.log->clear();
    stage.window->addSubview(login->view());
    login->view()->removeFromSuperview();
    // No turn is run, so the "did" calls too must come from inside addSubview and
    // removeFromSuperview.
    EXPECT_EQ(*stage.log,
              (Log{"L.load", "L.willAppear", "L.didAppear", "L.willDisappear", "L.didDisappear"}));
}

TEST_F(WindowTest, ReplacingTheRootOfAVisibleWindowSwapsTheScreensAtOnce) {
    Stage stage;
    stage.showNavigation();
    stage.log->clear();
    // The old screen finishes disappearing before the new one even loads, unlike a push, where the
    // new screen loads first and the "did" calls wait for a turn.
    stage.window->setRootViewController(stage.b);
    EXPECT_EQ(*stage.log,
              (Log{"A.willDisappear", "A.didDisappear", "B.load", "B.willAppear", "B.didAppear"}));
    EXPECT_EQ(stage.navigation->view()->superview(), nullptr);
    // The front of the list is the bottom of the stack, so the new root lies under whatever else
    // the window holds.
    EXPECT_EQ(stage.window->subviews().front(), stage.b->view());
    EXPECT_EQ(stage.b->view()->frame(), stage.window->bounds());
    EXPECT_TRUE(stage.window->isKeyWindow());
}

TEST_F(WindowTest, TurningTheDeviceTellsTheScreensOnShowWhenTheScreenInChargeAllowsIt) {
    Stage stage;
    stage.showNavigation();
    // B is pushed so that the stack holds one covered screen and one on show, which tells the two
    // apart when the device turns.
    stage.navigation->pushViewController_animated(stage.b, false);
    stage.turn();
    stage.log->clear();
    auto& application = Application::sharedApplication();
    ASSERT_EQ(application.statusBarOrientation(), InterfaceOrientationPortrait);

    EXPECT_TRUE(stage.window->rotateToInterfaceOrientation(InterfaceOrientationLandscapeLeft));
    EXPECT_EQ(*stage.log, (Log{"B.didRotate"})) << "A, under B, is not on show";
    EXPECT_EQ(application.statusBarOrientation(), InterfaceOrientationLandscapeLeft);
    // Turning to the orientation already in force reports false, as a refused one does, so false
    // does not always mean that a screen objected.
    EXPECT_FALSE(stage.window->rotateToInterfaceOrientation(InterfaceOrientationLandscapeLeft));
    EXPECT_FALSE(stage.window->rotateToInterfaceOrientation(InterfaceOrientationPortraitUpsideDown))
        << "a phone's screens leave out upside down";

    // A screen presented over the stack decides, and alone hears it.
    stage.p->orientations = InterfaceOrientationMaskPortrait;
    stage.b->presentViewController_animated_completion(stage.p, false);
    stage.turn();
    stage.log->clear();
    EXPECT_FALSE(stage.window->rotateToInterfaceOrientation(InterfaceOrientationLandscapeRight));
    // Success here also shows that presenting a portrait-only screen did not turn the interface by
    // itself, since a turn to the current orientation would have returned false.
    EXPECT_TRUE(stage.window->rotateToInterfaceOrientation(InterfaceOrientationPortrait));
    // The log holds a single entry: the refused turn told nobody, and B, under P, did not hear of
    // the second one.
    EXPECT_EQ(*stage.log, (Log{"P.didRotate"}));
    EXPECT_EQ(application.statusBarOrientation(), InterfaceOrientationPortrait);
}

TEST_F(WindowTest, EveryScreenHidesTheTabBarWhenPushedUnlessToldOtherwise) {
    // Nothing is set on either controller, so these are the defaults, and a screen that should
    // keep the bar has to say so.
    EXPECT_TRUE(std::make_shared<ViewController>()->hidesBottomBarWhenPushed());
    EXPECT_TRUE(std::make_shared<NavigationController>()->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace parlivo::ui

namespace parlivo::ui {
namespace {

// A screen that presents another while it loads, before anything of it is in a window (the
// voice screen asking for a role): the presented screen shows once its presenter does.
TEST_F(AppearanceTest, APresentationAskedOutsideAWindowShowsWithItsPresenter) {
    Stage stage;
    stage.showNavigation();
    const auto inner = std::make_shared<ViewController>();
    const auto outer = NavigationController::withRootViewController(inner);
    const auto asked = std::make_shared<ViewController>();
    // Asking for the view is what loads it, so the stack has a view but no window when the
    // presentation is requested.
    outer->view();  // loaded outside any window
    inner->presentViewController_animated_completion(asked, false);
    // The request is held rather than refused, since its presenter has no window to show it in
    // yet.
    EXPECT_FALSE(asked->view()->window());

    // Showing the outer stack is enough to bring up the held screen too, and one turn settles
    // both.
    stage.a->presentViewController_animated_completion(outer, false);
    stage.turn();
    EXPECT_EQ(outer->view()->window(), stage.window);
    EXPECT_EQ(asked->view()->window(), stage.window);
    EXPECT_EQ(stage.window->subviews().back(), asked->view()) << "on top of its presenter";
    // Only the screen on top goes. Its presenter was presented separately and stays in the window.
    asked->dismissViewControllerAnimated_completion(false);
    stage.turn();
    EXPECT_FALSE(asked->view()->window());
    EXPECT_EQ(outer->view()->window(), stage.window);
}

}  // namespace
}  // namespace parlivo::ui
