/*
 * Sets up the screen around a single BookDownloadView, which is added to the hierarchy first and
 * then told to show the login user's shelf; no other logic lives here.
 */
#include "account/screens/BookDownloadViewController.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void BookDownloadViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("下载管理");
    setStanderNavBar();
    bookDownloadView_ = BookDownloadView::create();
    view()->addSubview(bookDownloadView_);
    bookDownloadView_->showShelfOfLoginUser();
}

}  // namespace parlivo
