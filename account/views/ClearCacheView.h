#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "library/ModelBookStoreUser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"
#include "study/ModelBookDownloadEnableModuleUnit.h"

namespace parlivo {

// The two lists of the cache clearing screen: the shelf books on the left, the selected book's
// module units on the right under the choice of kinds ("课件资源", "录音数据"), "全选" and
// "删除". The delete button hands the selected book row and unit rows to `deleteWithIndexPaths`.
class ClearCacheView : public ui::View, public ui::TableViewDelegate, public ui::TableViewDataSource {
  public:
    using Books = std::vector<std::shared_ptr<ModelBookStoreUser>>;
    using Units = std::vector<std::shared_ptr<ModelBookDownloadEnableModuleUnit>>;
    using DeleteHandler = std::function<void(int bookIndex, const std::vector<ui::IndexPath>& unitRows)>;

    ClearCacheView();
    static std::shared_ptr<ClearCacheView> create() { return ui::make<ClearCacheView>(); }
    std::string kindName() const override { return "ClearCacheView"; }

    const Books& books() const { return books_; }
    void setBooks(Books books) { books_ = std::move(books); }
    const std::vector<Units>& units() const { return units_; }
    // Stores the lists, reloads the books and selects the first book with its units.
    void setUnits(std::vector<Units> units);
    void setDeleteWithIndexPaths(DeleteHandler handler) { deleteWithIndexPaths_ = std::move(handler); }
    bool isResourceSelected() const { return isResourceSelected_; }
    bool isYypcSelected() const { return isYypcSelected_; }
    bool isAllSelected() const { return isAllSelected_; }
    const Units& singleBookUnits() const { return singleBookUnits_; }
    const std::shared_ptr<ui::TableView>& booksTableView() const { return booksTableView_; }
    const std::shared_ptr<ui::TableView>& unitTableView() const { return unitTableView_; }

    void selectResource(ui::Button& button);
    void selectAll();
    void delete_();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::View> unitHeader(double width);
    // The device's name of a shelf book; empty when the book is not on the device.
    std::string bookNameAt(int row) const;

    Books books_;
    std::vector<Units> units_;
    DeleteHandler deleteWithIndexPaths_;
    bool isResourceSelected_ = false;
    bool isYypcSelected_ = false;
    std::shared_ptr<ui::TableView> booksTableView_;
    std::shared_ptr<ui::TableView> unitTableView_;
    Units singleBookUnits_;
    bool isAllSelected_ = false;
    std::shared_ptr<ui::Control> selectAllControl_;
};

}  // namespace parlivo
