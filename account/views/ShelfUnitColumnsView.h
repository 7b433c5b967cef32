#pragma once

#include <memory>
#include <vector>

#include "library/ModelBookStoreUser.h"
#include "platform/ui/TableView.h"
#include "study/ModelBookDownloadEnableModuleUnit.h"

namespace parlivo {

// Two columns over the screen's width (less the bars): the login user's shelf books on the
// left, a fifth of the width, and the selected book's module units on the right under a
// header of the kind's own. Selecting a book shows its units; the kinds say what a unit row
// shows and does.
class ShelfUnitColumnsView : public ui::View, public ui::TableViewDelegate, public ui::TableViewDataSource {
  public:
    using Books = std::vector<std::shared_ptr<ModelBookStoreUser>>;
    using Units = std::vector<std::shared_ptr<ModelBookDownloadEnableModuleUnit>>;

    const Books& books() const { return books_; }
    void setBooks(Books books) { books_ = std::move(books); }
    const std::vector<Units>& units() const { return units_; }
    // Stores the lists, reloads the books and selects the first book with its units.
    void setUnits(std::vector<Units> units);
    // The login user's shelf rows (user 0 signed out) and, per row, the units of its package
    // (none when it is not on the device).
    void showShelfOfLoginUser();
    const Units& singleBookUnits() const { return singleBookUnits_; }
    const std::shared_ptr<ui::TableView>& booksTableView() const { return booksTableView_; }
    const std::shared_ptr<ui::TableView>& unitTableView() const { return unitTableView_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    ShelfUnitColumnsView();
    void setUp() override;

    // The unit column's header, its cells under "SelectUnitCell", one of them, and their height.
    virtual std::shared_ptr<ui::View> unitHeader(double width) = 0;
    virtual void registerUnitCell(ui::TableView& unitTable) = 0;
    virtual std::shared_ptr<ui::TableViewCell> unitCell(ui::TableView& unitTable,
                                                        const ui::IndexPath& indexPath,
                                                        const ModelBookDownloadEnableModuleUnit& unit) = 0;
    virtual double unitRowHeight() const = 0;

  private:
    // The device's name of a shelf book; empty when the book is not on the device.
    std::string bookNameAt(int row) const;

    Books books_;
    std::vector<Units> units_;
    Units singleBookUnits_;
    std::shared_ptr<ui::TableView> booksTableView_;
    std::shared_ptr<ui::TableView> unitTableView_;
};

}  // namespace parlivo
