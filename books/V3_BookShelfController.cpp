#include "books/V3_BookShelfController.h"

#include "foundation/UIColorHex.h"
#include "platform/core/Localization.h"

namespace parlivo {

V3_BookShelfController::V3_BookShelfController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void V3_BookShelfController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("我的书架"));
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

}  // namespace parlivo
