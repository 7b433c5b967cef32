#include "books/V3_BookOnlineController.h"

#include "foundation/UIColorHex.h"
#include "platform/core/Localization.h"

namespace parlivo {

V3_BookOnlineController::V3_BookOnlineController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void V3_BookOnlineController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("在线书库"));
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

}  // namespace parlivo
