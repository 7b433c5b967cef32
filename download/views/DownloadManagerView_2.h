#pragma once

#include <memory>
#include <string>

#include "download/views/DownManagerDetailView_2.h"
#include "download/views/V3_DownloadManagerView.h"

namespace parlivo {

// The older download manager's content: the current view with the older unit list
// (DownManagerDetailView_2), reporting through the same seven handlers.
class DownloadManagerView_2 : public V3_DownloadManagerView {
  public:
    using V3_DownloadManagerView::V3_DownloadManagerView;
    std::string kindName() const override { return "DownloadManagerView_2"; }

    // initWithFrame: ; the layout is chosen here, once.
    static std::shared_ptr<DownloadManagerView_2> create(const ui::Rect& frame);

  protected:
    std::shared_ptr<V3_DownloadManagerUnitsView> makeDetailView(const ui::Rect& frame) override;
};

}  // namespace parlivo
