#include "download/screens/V3_DownloadManagerControl.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void V3_DownloadManagerControl::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("下载管理");
    setStanderNavBar();
    setStanderBackButton();
}

}  // namespace parlivo
