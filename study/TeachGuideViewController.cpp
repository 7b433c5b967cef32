#include "study/TeachGuideViewController.h"

#include "foundation/UIColorHex.h"

namespace parlivo {

void TeachGuideViewController::viewDidLoad() {
    PdfViewer::viewDidLoad();
    setTitle("导教");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

}  // namespace parlivo
