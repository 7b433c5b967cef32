/*
 * Gives a tab's root screen a back button that dismisses through the screen's navigation stack,
 * and does nothing when the screen is in none.
 */
#include "classes/ClassTabRootController.h"

#include "platform/ui/BundleImageName.h"

namespace parlivo {

void ClassTabRootController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setLeftStandardImgButton_selectImg_withSel(ui::bundleImageName("nav_back"), "", [this] { backAction(); });
}

void ClassTabRootController::backAction() {
    if (const auto navigation = navigationController()) {
        navigation->dismissViewControllerAnimated_completion(true);
    }
}

}  // namespace parlivo
