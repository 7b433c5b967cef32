#pragma once

#include <memory>
#include <string>

#include "foundation/BaseNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace parlivo::TabStacks {

// Wraps `rootScreen`, titled `screenTitle`, in a new navigation stack whose tab item shows
// `tabTitle` and the two images (the selected one untinted), the title grey (0x919191), and
// blue (0x2987D2) while selected.
std::shared_ptr<BaseNavigationController> makeTab(const std::string& tabTitle, const std::string& screenTitle,
                                                  const std::string& imageName,
                                                  const std::string& selectedImageName,
                                                  const std::shared_ptr<ui::ViewController>& rootScreen);

// Closes the navigation stacks presented over `navigationController`, innermost first,
// without animation. A presented screen outside any navigation stack stays.
void dismissPresentedStacks(const std::shared_ptr<ui::NavigationController>& navigationController);

// A transparent bar background and shadow of the bar's view size, then the "tabbar_background"
// image.
void setBackgroundImage(ui::TabBarController& tabBarController);

}  // namespace parlivo::TabStacks
