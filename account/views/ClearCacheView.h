#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "account/views/ShelfUnitColumnsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

namespace parlivo {

// The two lists of the cache clearing screen: the shelf books on the left, the selected book's
// module units on the right under the choice of kinds ("课件资源", "录音数据"), "全选" and
// "删除". The delete button hands the selected book row and unit rows to `deleteWithIndexPaths`.
class ClearCacheView : public ShelfUnitColumnsView {
  public:
    using DeleteHandler = std::function<void(int bookIndex, const std::vector<ui::IndexPath>& unitRows)>;

    static std::shared_ptr<ClearCacheView> create() { return ui::make<ClearCacheView>(); }
    std::string kindName() const override { return "ClearCacheView"; }

    void setDeleteWithIndexPaths(DeleteHandler handler) { deleteWithIndexPaths_ = std::move(handler); }
    bool isResourceSelected() const { return isResourceSelected_; }
    bool isYypcSelected() const { return isYypcSelected_; }
    bool isAllSelected() const { return isAllSelected_; }

    void selectResource(ui::Button& button);
    void selectAll();
    void delete_();

  protected:
    std::shared_ptr<ui::View> unitHeader(double width) override;
    void registerUnitCell(ui::TableView& unitTable) override;
    std::shared_ptr<ui::TableViewCell> unitCell(ui::TableView& unitTable, const ui::IndexPath& indexPath,
                                                const ModelBookDownloadEnableModuleUnit& unit) override;
    double unitRowHeight() const override;

  private:
    DeleteHandler deleteWithIndexPaths_;
    bool isResourceSelected_ = false;
    bool isYypcSelected_ = false;
    bool isAllSelected_ = false;
    std::shared_ptr<ui::Control> selectAllControl_;
};

}  // namespace parlivo
