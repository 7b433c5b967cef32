/*
 * Sets up a titled screen with a back button and hands its whole content to one AboutView, created
 * when the screen loads.
 */
#include "account/screens/AbountViewController.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void AbountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("关于我们");
    setStanderNavBar();
    setStanderBackButton();
    aboutView_ = AboutView::create();
    view()->addSubview(aboutView_);
}

}  // namespace parlivo
