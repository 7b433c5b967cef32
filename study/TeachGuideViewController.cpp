/*
 * Runs the base viewer's loading first, then sets the screen's title and background colour.
 */
#include "study/TeachGuideViewController.h"

#include "foundation/views/UIColorHex.h"

namespace parlivo {

void TeachGuideViewController::viewDidLoad() {
    PdfViewer::viewDidLoad();
    setTitle("导教");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

}  // namespace parlivo
