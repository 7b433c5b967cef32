#pragma once

#include "platform/widgets/PdfViewer.h"

namespace parlivo {

// The teaching guide of a page menu's "导教" item: its PDF, below the navigation bar. Made
// with PdfViewer::viewerWithDocument<TeachGuideViewController>, so a file that is not a
// readable PDF makes no screen.
class TeachGuideViewController : public PdfViewer {
  public:
    explicit TeachGuideViewController(std::shared_ptr<PdfDocument> document)
        : PdfViewer(std::move(document)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void viewDidLoad() override;
};

}  // namespace parlivo
