/*
 * Builds the navigation stack behind a tab, closes stacks presented over another stack, and
 * dresses the tab bar. The three jobs share no state and work directly on the controllers passed
 * in. Closing goes through stackOf, which turns whatever screen is visible into the stack to
 * dismiss, and then recurses. Dismissals are not animated, so no transition is left running while
 * the next stack closes.
 */
#include "foundation/TabStacks.h"

#include <utility>

#include "foundation/views/UIColorHex.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBarItem.h"

namespace parlivo::TabStacks {

namespace {

ui::Color opaqueTabColor(std::uint32_t hex) {
    return UIColorHex::colorWithHex_alpha(hex, 1);
}

// The navigation stack a presented screen belongs to: the screen itself when it is a stack.
std::shared_ptr<ui::NavigationController> stackOf(const std::shared_ptr<ui::ViewController>& screen) {
    // The cast comes first because a stack's own navigationController() would name an enclosing
    // stack, not the stack itself. The result is null for a null screen or one outside any stack.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
        return navigation;
    }
    return screen ? screen->navigationController() : nullptr;
}

}  // namespace

// The screen title goes to rootScreen and the tab title to the tab bar item, so the two can
// differ. The item belongs on the returned navigation controller, since that is what stands for
// the tab, not rootScreen.
std::shared_ptr<BaseNavigationController> makeTab(const std::string& tabTitle, const std::string& screenTitle,
                                                  const std::string& imageName,
                                                  const std::string& selectedImageName,
                                                  const std::shared_ptr<ui::ViewController>& rootScreen) {
    rootScreen->setTitle(screenTitle);
    auto navigation = ui::NavigationController::withRootViewController<BaseNavigationController>(rootScreen);
    const auto selectedImage = ui::Image::imageNamed(selectedImageName);
    auto item = ui::TabBarItem::withTitle_image_selectedImage(tabTitle, ui::Image::imageNamed(imageName),
                                                              selectedImage);
    // AlwaysOriginal keeps the picture's own colours; a template image would be drawn in the bar's
    // tint instead.
    item->setSelectedImage(selectedImage->imageWithRenderingMode(ui::Image::RenderingMode::AlwaysOriginal));
    ui::TextAttributes normal;
    normal.foregroundColor = opaqueTabColor(0x919191);
    item->setTitleTextAttributes_forState(normal, ui::ControlStateNormal);
    ui::TextAttributes selected;
    selected.foregroundColor = opaqueTabColor(0x2987D2);
    item->setTitleTextAttributes_forState(selected, ui::ControlStateSelected);
    // The item is moved away here, so further set-up of it has to come before this line.
    navigation->setTabBarItem(std::move(item));
    return navigation;
}

void dismissPresentedStacks(const std::shared_ptr<ui::NavigationController>& navigationController) {
    if (!navigationController) {
        return;
    }
    if (navigationController->topViewController() == navigationController->visibleViewController()) {
        // Nothing is presented over it; a stack that was itself presented closes.
        navigationController->dismissViewControllerAnimated_completion(false);
        return;
    }
    // The recursive call deals with whatever lies over presentedStack before it is dismissed, so
    // stacks close from the top down. A presented screen outside any stack yields null and stays
    // open.
    if (const auto presentedStack = stackOf(navigationController->visibleViewController())) {
        dismissPresentedStacks(presentedStack);
        presentedStack->dismissViewControllerAnimated_completion(false);
    }
}

void setBackgroundImage(ui::TabBarController& tabBarController) {
    // The size is read once, so a later resize does not remake this image. It lasts only as the
    // shadow image, in place of the bar's default shadow; as the background it is replaced by the
    // last call.
    const auto clear = ui::Image::imageWithSize(tabBarController.view()->bounds().size, "clear");
    tabBarController.tabBar()->setBackgroundImage(clear);
    tabBarController.tabBar()->setShadowImage(clear);
    tabBarController.tabBar()->setBackgroundImage(ui::Image::imageNamed("tabbar_background"));
}

}  // namespace parlivo::TabStacks
