#pragma once

#include <memory>

#include "account/views/ShelfUnitColumnsView.h"

namespace parlivo {

// The earlier download manager's two columns: the shelf books, and the selected book's units,
// each marked downloaded or not by the login user's download history. Its header buttons
// "全部开始" and "全部清空" do nothing, and a unit tap only selects the unit.
class BookDownloadView : public ShelfUnitColumnsView {
  public:
    static std::shared_ptr<BookDownloadView> create() { return ui::make<BookDownloadView>(); }
    std::string kindName() const override { return "BookDownloadView"; }

    // The header buttons' action: nothing.
    void topControlTapped() {}

  protected:
    std::shared_ptr<ui::View> unitHeader(double width) override;
    void registerUnitCell(ui::TableView& unitTable) override;
    std::shared_ptr<ui::TableViewCell> unitCell(ui::TableView& unitTable, const ui::IndexPath& indexPath,
                                                const ModelBookDownloadEnableModuleUnit& unit) override;
    double unitRowHeight() const override { return 60; }
};

}  // namespace parlivo
