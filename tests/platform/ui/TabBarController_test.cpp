/*
 * Puts a tab bar controller with two navigation stacks at the root of a window and checks what
 * changes as tabs are tapped or selected from code. SetUp attaches and lays out everything before
 * a test starts, because tapTab turns a button's laid-out frame into a touch on the window.
 * GateDelegate keeps the questions apart from the announcements, so a test can tell a refused tap
 * from an accepted one, and both from a selection made in code.
 */
#include "platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/Window.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::ui {
namespace {

// Refuses tabs while `allow` is false and writes down what it was asked and told.
class GateDelegate : public TabBarControllerDelegate {
  public:
    // The title is recorded before the answer is given, so a refused tap still leaves an entry in
    // `asked` but none in `told`.
    bool tabBarController_shouldSelectViewController(TabBarController&, ViewController& screen) override {
        asked.push_back(screen.tabBarItem()->title());
        return allow;
    }
    void tabBarController_didSelectViewController(TabBarController&, ViewController& screen) override {
        told.push_back(screen.tabBarItem()->title());
    }
    bool allow = true;
    std::vector<std::string> asked;
    std::vector<std::string> told;
};

class TabBarControllerTest : public parlivo::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* title : {"学习", "班级"}) {
            auto root = std::make_shared<ViewController>();
            // Screens ask for a hidden bar by default; clearing the flag on each root leaves the
            // decision to the screens a test pushes.
            root->setHidesBottomBarWhenPushed(false);
            auto navigation = NavigationController::withRootViewController(root);
            navigation->setTabBarItem(TabBarItem::withTitle_image_selectedImage(title, nullptr, nullptr));
            navigations.push_back(navigation);
        }
        tabs->setViewControllers({navigations[0], navigations[1]});
        tabs->setDelegate(delegate);
        window()->setRootViewController(tabs);
        window()->makeKeyAndVisible();
        window()->layoutIfNeeded();
    }
    // Taps the button's centre in window coordinates, then runs the main loop's pending work so
    // that whatever the tap queued is done before the caller checks. The layout pass comes first
    // to make the frame current. An index without a button throws from `at`.
    void tapTab(std::size_t index) {
        window()->layoutIfNeeded();
        const auto& button = tabs->tabBar()->buttons().at(index);
        const Rect frame = button->convertRect_toView(button->bounds(), nullptr);
        TouchDispatch::tap(*window(), {frame.midX(), frame.midY()});
        MainLoop::main().runPending();
    }
    // Looks at direct children only and gives null when none matches, so a caller has to check the
    // result before using it.
    static std::shared_ptr<View> subviewWithIdentifier(const View& view, const std::string& identifier) {
        for (const auto& child : view.subviews()) {
            if (child->accessibilityIdentifier() == identifier) {
                return child;
            }
        }
        return nullptr;
    }
    // Does not descend into children: given a tab button it finds the title, while the badge's
    // number is found by passing the badge view itself.
    static std::shared_ptr<Label> firstLabel(const View& view) {
        for (const auto& child : view.subviews()) {
            if (auto label = std::dynamic_pointer_cast<Label>(child)) {
                return label;
            }
        }
        return nullptr;
    }

    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::vector<std::shared_ptr<NavigationController>> navigations;
    std::shared_ptr<GateDelegate> delegate = std::make_shared<GateDelegate>();
};

TEST_F(TabBarControllerTest, ATapOnATabAsksTheDelegateWhichMayKeepTheCurrentTab) {
    // The bar spans the full 320 points and its lower edge lies at 519 + 49 = 568.
    EXPECT_EQ(tabs->tabBar()->frame(), (Rect{0, 519, 320, 49}));
    ASSERT_EQ(tabs->selectedIndex(), 0);
    delegate->allow = false;
    tapTab(1);
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"班级"}));
    EXPECT_TRUE(delegate->told.empty());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), navigations[0]->tabBarItem());
    // Whether a stack's view has a window tells which of the two stacks is on screen.
    EXPECT_NE(navigations[0]->view()->window(), nullptr);

    delegate->allow = true;
    tapTab(1);
    EXPECT_EQ(delegate->told, (std::vector<std::string>{"班级"}));
    EXPECT_EQ(tabs->selectedViewController(), navigations[1]);
    EXPECT_EQ(navigations[0]->view()->window(), nullptr);
    EXPECT_NE(navigations[1]->topViewController()->view()->window(), nullptr);

    // From code the delegate is not asked; an index out of range changes nothing.
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // Both entries come from the two taps above; the setSelectedIndex calls added none.
    EXPECT_EQ(delegate->asked.size(), 2u);
}

TEST_F(TabBarControllerTest, TheTabBarHidesWhileAScreenOfTheSelectedStackAsksForIt) {
    const auto& bar = tabs->tabBar();
    const auto flagged = std::make_shared<ViewController>();  // every screen asks by default
    const auto unflagged = std::make_shared<ViewController>();
    unflagged->setHidesBottomBarWhenPushed(false);

    navigations[0]->pushViewController_animated(unflagged, false);
    EXPECT_FALSE(bar->isHidden());
    // Back to the root first, so that the flagged screen alone decides the next check.
    navigations[0]->popViewControllerAnimated(false);
    navigations[0]->pushViewController_animated(flagged, true);
    EXPECT_TRUE(bar->isHidden());
    const auto another = std::make_shared<ViewController>();
    another->setHidesBottomBarWhenPushed(false);
    navigations[0]->pushViewController_animated(another, true);
    EXPECT_TRUE(bar->isHidden());  // the flagged screen is still on the stack below
    navigations[0]->popToRootViewControllerAnimated(true);
    EXPECT_FALSE(bar->isHidden());

    // A stack of another tab hides the bar when that tab is selected.
    navigations[1]->pushViewController_animated(std::make_shared<ViewController>(), false);
    // The first tab is still selected, so the flagged screen on the other stack has no effect yet.
    EXPECT_FALSE(bar->isHidden());
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(bar->isHidden());
    tabs->setSelectedIndex(0);
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(TabBarControllerTest, TheSelectedTabTappedAgainPopsItsStackToTheRoot) {
    const auto pushed = std::make_shared<ViewController>();
    pushed->setHidesBottomBarWhenPushed(false);  // keeps the bar within the finger's reach
    navigations[0]->pushViewController_animated(pushed, false);
    tapTab(0);
    EXPECT_EQ(navigations[0]->viewControllers().size(), 1u);
    // The tap is announced like any selection, although the selected tab did not change.
    EXPECT_EQ(delegate->told, (std::vector<std::string>{"学习"}));
}

TEST_F(TabBarControllerTest, ButtonsShowTitlesBadgesAndTheSelection) {
    const auto& item = navigations[1]->tabBarItem();
    TextAttributes normal;
    normal.foregroundColor = Color::grayColor();
    TextAttributes selected;
    selected.foregroundColor = Color::blueColor();
    item->setTitleTextAttributes_forState(normal, ControlStateNormal);
    item->setTitleTextAttributes_forState(selected, ControlStateSelected);
    item->setBadgeValue("6");

    const auto& button = *tabs->tabBar()->buttons().at(1);
    const auto badge = subviewWithIdentifier(button, "badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(firstLabel(*badge)->text(), "6");
    EXPECT_EQ(firstLabel(button)->text(), "班级");
    EXPECT_EQ(firstLabel(button)->textColor(), Color::grayColor());

    tabs->setSelectedIndex(1);
    EXPECT_EQ(firstLabel(button)->textColor(), Color::blueColor());
    ViewDescription description;
    button.describe(description);
    EXPECT_EQ(description.states, (std::vector<std::string>{"selected"}));

    // Clearing the value hides the same badge view that was found above.
    item->setBadgeValue(std::nullopt);
    EXPECT_TRUE(badge->isHidden());

    // A new item for the tab shows at once.
    navigations[1]->setTabBarItem(TabBarItem::withTitle_image_selectedImage("消息", nullptr, nullptr));
    // Fetched from the bar again, so the check does not rely on the earlier button still being in
    // use.
    EXPECT_EQ(firstLabel(*tabs->tabBar()->buttons().at(1))->text(), "消息");
    EXPECT_EQ(tabs->tabBar()->selectedItem(), navigations[1]->tabBarItem());
}

}  // namespace
}  // namespace parlivo::ui
