#pragma once

#include <memory>
#include <string>

#include "download/views/DownManagerDetailViewDelegate.h"
#include "download/views/V3_DownloadManagerUnitsView.h"

namespace parlivo {

// The older download manager's unit list: the current list with the older rows
// (DownloadUnitManagerCell_2), which read the older download rows.
class DownManagerDetailView_2 : public V3_DownloadManagerUnitsView {
  public:
    using V3_DownloadManagerUnitsView::V3_DownloadManagerUnitsView;
    std::string kindName() const override { return "DownManagerDetailView_2"; }

    // initWithFrame:
    static std::shared_ptr<DownManagerDetailView_2> create(const ui::Rect& frame);

  protected:
    void registerUnitRow(ui::TableView& table) override;
    std::shared_ptr<ui::TableViewCell> makeUnitRow(const ui::IndexPath& indexPath,
                                                   const std::string& unitName) override;
};

}  // namespace parlivo
