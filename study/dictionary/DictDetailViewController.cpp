/*
 * Lets the base screen load first, then sets the back button, the layout edges, the background and
 * the title.
 */
#include "study/dictionary/DictDetailViewController.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void DictDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("词典");
}

}  // namespace parlivo
