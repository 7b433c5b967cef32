/*
 * Declares a picker that offers a grade and a class number in two tables and reports choices as
 * text through two callbacks. The view keeps no record of the current choice, so an owner that
 * needs the pair must remember the last text from each callback. The tables and grade texts are
 * created during setup, and the getters for the tables return null pointers before that.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseView.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// Two lists side by side: the nine grades on the left, the class numbers (1)班 to (20)班 on the
// right. Each choice is told through its callback; the two are independent.
class ViewOfSelectClass : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using Chosen = std::function<void(const std::string& text)>;

    using BaseView::BaseView;
    std::string kindName() const override { return "ViewOfSelectClass"; }

    static std::shared_ptr<ViewOfSelectClass> initWithFrame(const ui::Rect& frame);

    // Replaces any earlier callback; an empty function turns reporting of grades off. A choice
    // made before the call is not repeated to the new callback.
    void setSelectGrade(Chosen chosen) { selectGrade_ = std::move(chosen); }
    void setSelectClass(Chosen chosen) { selectClass_ = std::move(chosen); }
    const std::shared_ptr<ui::TableView>& tableV_grade() const { return tableV_grade_; }
    const std::shared_ptr<ui::TableView>& tableV_class() const { return tableV_class_; }
    const std::vector<std::string>& array_grade() const { return array_grade_; }

    // Relies on the view's frame being final, since both list frames are computed from it once.
    // Calling it again would add two more lists over the existing ones.
    void setUpClassView();
    // Selects the first grade and (1)班 and tells both.
    void selectDefault();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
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
    // Takes a row counted from 0 and needs no instance state, hence static.
    static std::string classNumberText(int row);
    std::shared_ptr<ui::TableView> makeList(const ui::Rect& frame);

    std::vector<std::string> array_grade_;
    // Its address decides which list a table callback is serving.
    std::shared_ptr<ui::TableView> tableV_grade_;
    std::shared_ptr<ui::TableView> tableV_class_;
    Chosen selectGrade_;
    Chosen selectClass_;
};

}  // namespace parlivo
