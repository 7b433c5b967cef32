#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "records/ModelClass.h"

namespace parlivo {

// What the class details' action rows ask of the screen that owns them. Each is optional: the
// view calls only what its owner overrides.
class ViewOfClassInfoDelegate {
  public:
    virtual ~ViewOfClassInfoDelegate() = default;
    virtual void editTheClass() {}
    virtual void exitFromTheClass() {}
    virtual void dissolutionOfTheClass() {}
};

// A class's details as a grouped table: the header cell, the teacher, the school, the class
// number (teachers only) and the member count, then the action rows of the role the user had
// when the view was made: "编辑班级" and "解散班级" for a teacher, "退出班级" for anyone else.
class ViewOfClassInfo : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using View::View;
    std::string kindName() const override { return "ViewOfClassInfo"; }

    static std::shared_ptr<ViewOfClassInfo> initWithFrame(const ui::Rect& frame);

    const std::shared_ptr<ModelClass>& detailOfClass() const { return detailOfClass_; }
    // Shows the class, reloading the table.
    void setDetailOfClass(std::shared_ptr<ModelClass> detailOfClass);
    void setDelegate(std::weak_ptr<ViewOfClassInfoDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableV() const { return tableV_; }
    const std::vector<std::vector<std::string>>& arrayResource() const { return arrayResource_; }

    void setUpDetailView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::TableViewCell> headerCell() const;
    std::shared_ptr<ui::TableViewCell> actionCell(const std::string& title) const;
    std::shared_ptr<ui::TableViewCell> valueCell(const std::string& title) const;
    // The value beside a row title of the details section.
    std::string valueOfRow(const std::string& title) const;
    const std::string& titleAt(const ui::IndexPath& indexPath) const;

    std::shared_ptr<ModelClass> detailOfClass_;
    std::weak_ptr<ViewOfClassInfoDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableV_;
    std::vector<std::vector<std::string>> arrayResource_;
};

}  // namespace parlivo
