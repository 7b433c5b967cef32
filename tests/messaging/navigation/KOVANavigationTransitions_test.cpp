/*
 * Drives pushes and edge pans on a navigation stack inside the messaging tab controller and checks
 * where views and bars are during and after each transition. openStack() builds the hierarchy and
 * makes a navigation handler the stack's delegate; the tests then move a simulated finger or push
 * a screen and read frames and superviews. Figures assume a window of 320 by 568 points, so the
 * middle is at 160. After each transition, finished or cancelled, the views and bars have to be
 * back under their usual parents.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/home/KOVAMainTabController.h"
#include "messaging/navigation/KOVANavigationHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/SnapshotView.h"
#include "platform/ui/TabBar.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// A screen showing its name, answering the two questions the handler asks.
class TransitionScreen : public ui::ViewController {
  public:
    explicit TransitionScreen(std::string name, bool clearBar = false, bool forbidPop = false)
        : name_(std::move(name)), clearBar_(clearBar), forbidPop_(forbidPop) {}

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // The label carries the screen's name so that driver.exists() can find the screen by its
        // text.
        auto label = ui::Label::create({20, 200, 200, 30});
        label->setText(name_);
        view()->addSubview(label);
    }
    bool useClearBar() const override { return clearBar_; }
    bool forbidInteractivePop() const override { return forbidPop_; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    bool clearBar_;
    bool forbidPop_;
};

// A messaging tab controller as the window's root with one stack of screens whose delegate is
// a navigation handler, as the messaging tab controller sets its stacks up.
class NavigationTransitionsTest : public testing::ScreenTest {
  protected:
    void openStack(std::vector<std::shared_ptr<TransitionScreen>> screens) {
        screens.front()->setHidesBottomBarWhenPushed(false);  // the tab's first screen shows the tab bar
        stack = ui::NavigationController::withRootViewController(screens.front());
        tabs = std::make_shared<KOVAMainTabController>();
        // Shown before its controllers are replaced, since loading installs the controller's own
        // tabs and would otherwise overwrite this stack.
        show(tabs);
        // In place of the four messaging tabs it sets up when it loads.
        tabs->setViewControllers({stack});
        driver.settle();
        handler = KOVANavigationHandler::initWithNavigationController(stack);
        stack->setDelegate(handler);
        // Pushed without animation, so the stack is at rest when a test begins. These screens keep
        // the default of hiding the tab bar, unlike the first.
        for (std::size_t index = 1; index < screens.size(); ++index) {
            stack->pushViewController_animated(screens[index], false);
        }
        driver.settle();
    }

    // Gives "(none)" when the stack is empty or its top is some other kind of controller, so a
    // comparison fails with a readable text.
    std::string topName() const {
        const auto top = std::dynamic_pointer_cast<TransitionScreen>(stack->topViewController());
        return top ? top->name() : "(none)";
    }
    // Index 0 is the bottom of the stack; an index past the top throws from at().
    std::shared_ptr<ui::View> viewOf(std::size_t index) const {
        return stack->viewControllers().at(index)->view();
    }

    std::shared_ptr<KOVAMainTabController> tabs;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVANavigationHandler> handler;
};

std::vector<std::shared_ptr<TransitionScreen>> screensNamed(std::vector<std::string> names) {
    std::vector<std::shared_ptr<TransitionScreen>> screens;
    for (auto& name : names) {
        screens.push_back(std::make_shared<TransitionScreen>(std::move(name)));
    }
    return screens;
}

TEST_F(NavigationTransitionsTest, APanFromTheLeftEdgePopsWhenReleasedBeyondTheMiddle) {
    struct Case {
        const char* name;
        double startX;
        double travel;
        bool forbidPop;
        std::string top;
    };
    // The release point is the start plus the travel. 43 + 200 = 243 lies beyond 160 and pops,
    // while 10 + 100 = 110 does not. Starting at 44 would end at 244, so it fails for its start
    // alone, and the last case ends at 210, so it fails for the screen's refusal alone.
    const std::vector<Case> cases = {
        {"43 points in, released at 243", 43, 200, false, "first"},
        {"44 points in: no pan", 44, 200, false, "second"},
        {"released at 110, before the middle", 10, 100, false, "second"},
        {"the top screen forbids it", 10, 200, true, "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openStack({std::make_shared<TransitionScreen>("first"),
                   std::make_shared<TransitionScreen>("second", false, c.forbidPop)});
        driver.pan(stack->view(), {c.startX, 300}, {c.travel, 0});
        EXPECT_EQ(topName(), c.top);
        EXPECT_TRUE(driver.exists(c.top));
        EXPECT_FALSE(stack->isInCustomTransition());
        EXPECT_FALSE(handler->isAnimating());
        EXPECT_EQ(handler->interaction(), nullptr);
        // Popped or not, the top view must have left the transition's container and fill the stack
        // again.
        EXPECT_EQ(stack->topViewController()->view()->superview(), stack->view());
        EXPECT_EQ(stack->topViewController()->view()->frame(), (ui::Rect{0, 0, 320, 568}));
    }
}

TEST_F(NavigationTransitionsTest, APanDoesNothingWithOneScreenOrWhileAnAnimationRuns) {
    openStack(screensNamed({"first"}));
    driver.pan(stack->view(), {10, 300}, {200, 0});
    EXPECT_EQ(topName(), "first");
    EXPECT_TRUE(driver.exists("first"));

    stack->pushViewController_animated(std::make_shared<TransitionScreen>("second"), true);
    ASSERT_TRUE(handler->isAnimating());  // the push's animation has not ended yet
    // This pan starts while the push is still running and must not pop, yet the push itself has to
    // finish: both screens are there and the handler is idle afterwards.
    driver.pan(stack->view(), {10, 300}, {200, 0});
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(topName(), "second");
    EXPECT_TRUE(driver.exists("second"));
    EXPECT_FALSE(handler->isAnimating());

    driver.pan(stack->view(), {10, 300}, {200, 0});  // once it has ended, it pops
    EXPECT_EQ(topName(), "first");
}

TEST_F(NavigationTransitionsTest, AnInteractivePopFollowsTheFingerCarryingTheBarForAClearBarScreen) {
    struct Case {
        const char* name;
        bool clearBar;
        std::size_t depth;
        bool tabBarMoves;
    };
    // In the third case the revealed screen is the second of three, which hides the tab bar, so
    // the bar has no place in the transition.
    const std::vector<Case> cases = {
        {"normal bar, back to the first screen", false, 2, true},
        {"clear bar, back to the first screen", true, 2, true},
        {"back to a screen that hides the tab bar", false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screens = screensNamed({"first", "second", "third"});
        // Cuts the list to the wanted depth, after which the last entry is replaced: a depth of 2
        // leaves first and top, a depth of 3 first, second and top.
        screens.resize(c.depth);
        screens.back() = std::make_shared<TransitionScreen>("top", c.clearBar);
        openStack(screens);
        const auto bar = stack->navigationBar();
        const auto tabBar = tabs->tabBar();
        // Remembered before the drag, to show afterwards that the bar returned to exactly this
        // place.
        const ui::Rect tabBarFrame = tabBar->frame();
        const auto popped = viewOf(c.depth - 1);
        const auto revealed = viewOf(c.depth - 2);

        // The checks run while the finger is still down; it is lifted when they return, at 210 and
        // so past the middle, which completes the pop.
        driver.panAndHold(stack->view(), {10, 300}, {200, 0}, [&] {
            // 200 of 320 points: 62.5 % of the way.
            const auto container = popped->superview();
            // A failed assertion leaves just this lambda, so the checks after the pan still run.
            ASSERT_NE(container, nullptr);
            ASSERT_NE(container, stack->view());
            EXPECT_EQ(revealed->superview(), container);
            EXPECT_EQ(popped->frame().minX(), 200);
            // The revealed screen starts half a width to the left and reaches 0 at the end: -160 +
            // 0.625 * 160 = -60. The popped one moves with the finger, by the full 200.
            EXPECT_EQ(revealed->frame().minX(), -60);
            // The last subview is drawn in front, so the popped screen slides off over the
            // revealed one.
            EXPECT_EQ(container->subviews().back(), popped);
            // When the screen below shows the tab bar, the bar joins the container and moves with
            // that screen, hence the same -60.
            EXPECT_EQ(tabBar->superview() == container, c.tabBarMoves);
            if (c.tabBarMoves) {
                EXPECT_EQ(tabBar->frame().minX(), -60);
            }
            // The navigation bar itself joins the container just for a clear-bar screen; otherwise
            // it stays with the stack.
            EXPECT_EQ(bar->superview() == container, c.clearBar);
            std::shared_ptr<ui::SnapshotView> snapshot;
            for (const auto& subview : popped->subviews()) {
                if (auto found = std::dynamic_pointer_cast<ui::SnapshotView>(subview)) {
                    snapshot = found;
                }
            }
            EXPECT_EQ(snapshot != nullptr, c.clearBar);
            if (snapshot) {
                EXPECT_EQ(snapshot->frame(), (ui::Rect{0, 0, 320, 64}));  // status bar and bar
                EXPECT_EQ(snapshot->source(), stack->view());
                // The snapshot fades as the pop goes on: 1 - 0.625 = 0.375.
                EXPECT_DOUBLE_EQ(snapshot->alpha(), 0.375);
            }
            // The shadow along the popped screen's left edge.
            const auto& shadow = handler->uiPopShadow();
            const auto& layers = popped->layer().sublayers();
            EXPECT_NE(std::find(layers.begin(), layers.end(), shadow), layers.end());
            // Six points wide and ending at 0, so it lies just outside the popped screen, over the
            // revealed one.
            EXPECT_EQ(shadow->frame(), (ui::Rect{-6, 0, 6, 568}));
            // The gradient runs from right to left: the dark first colour is against the screen's
            // edge and it fades to clear away from it.
            EXPECT_EQ(shadow->startPoint(), (ui::Point{1, 0.5}));
            EXPECT_EQ(shadow->endPoint(), (ui::Point{0, 0.5}));
            EXPECT_EQ(shadow->colors(),
                      (std::vector<ui::Color>{ui::Color::blackColor().colorWithAlphaComponent(0.2),
                                              ui::Color::clearColor()}));
        });

        EXPECT_EQ(stack->viewControllers().size(), c.depth - 1);
        EXPECT_EQ(revealed->superview(), stack->view());
        EXPECT_EQ(popped->superview(), nullptr);
        EXPECT_EQ(bar->superview(), stack->view());
        EXPECT_EQ(tabBar->superview(), tabs->view());
        EXPECT_EQ(tabBar->frame(), tabBarFrame);
        EXPECT_FALSE(driver.existsKind("SnapshotView"));
    }
}

TEST_F(NavigationTransitionsTest, APanTheSystemCancelsLeavesTheScreenWhereItWas) {
    openStack(screensNamed({"first", "second"}));
    const auto tabBar = tabs->tabBar();
    const ui::Rect tabBarFrame = tabBar->frame();
    driver.panAndHold(stack->view(), {10, 300}, {200, 0}, [&] {
        ASSERT_TRUE(stack->isInCustomTransition());
        // Cancelled at 200 points of travel, a distance that would pop on an ordinary release, so
        // staying on the second screen is due to the cancellation.
        handler->recognizer()->cancelBySystem();  // a call comes in under the finger
    });
    EXPECT_EQ(topName(), "second");
    EXPECT_TRUE(driver.exists("second"));
    EXPECT_FALSE(driver.exists("first"));
    EXPECT_FALSE(stack->isInCustomTransition());
    EXPECT_FALSE(handler->isAnimating());
    EXPECT_EQ(handler->interaction(), nullptr);
    EXPECT_EQ(viewOf(1)->superview(), stack->view());
    EXPECT_EQ(viewOf(1)->frame(), (ui::Rect{0, 0, 320, 568}));
    EXPECT_EQ(tabBar->superview(), tabs->view());
    EXPECT_EQ(tabBar->frame(), tabBarFrame);  // not left half-way off screen

    // Shows that the cancelled pan left nothing behind in the handler that would block a new one.
    driver.pan(stack->view(), {10, 300}, {200, 0});  // the next pan works again
    EXPECT_EQ(topName(), "first");
}

TEST_F(NavigationTransitionsTest, APushSlidesTheNewScreenInFromTheRight) {
    struct Case {
        const char* name;
        unsigned edges;
        ui::Rect frame;
    };
    // The edges set on the pushed screen decide its final frame. With all of them it fills the
    // window; with the top edge alone it still starts at 0 but is 519 high, 49 points short of the
    // bottom.
    const std::vector<Case> cases = {
        {"under both bars", ui::RectEdgeAll, {0, 0, 320, 568}},
        {"under the top bar only", ui::RectEdgeTop, {0, 0, 320, 519}},
        {"under neither bar", ui::RectEdgeNone, {0, 64, 320, 519}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openStack(screensNamed({"first", "second"}));
        const auto old = viewOf(1);
        auto pushed = std::make_shared<TransitionScreen>("pushed");
        pushed->setEdgesForExtendedLayout(c.edges);
        // Nothing is settled yet, so the checks that follow see both views still inside the
        // transition.
        stack->pushViewController_animated(pushed, true);
        // The animation's end, before its completion on the next turn.
        EXPECT_EQ(handler->currentOperation(), 1);
        EXPECT_EQ(pushed->view()->frame(), c.frame);
        EXPECT_EQ(pushed->view()->superview(), old->superview());
        // The old screen gives way by half a width: from 0 to -160, which puts its right edge at
        // -160 + 320 = 160.
        EXPECT_EQ(old->frame().maxX(), 160);
        EXPECT_EQ(pushed->navigationController(), stack);
        driver.settle();
        EXPECT_EQ(topName(), "pushed");
        // Completion moves the pushed view from the shared container to the stack and detaches the
        // old one.
        EXPECT_EQ(pushed->view()->superview(), stack->view());
        EXPECT_EQ(old->superview(), nullptr);
        EXPECT_TRUE(driver.exists("pushed"));
    }
}

}  // namespace
}  // namespace parlivo
