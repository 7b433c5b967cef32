#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "study/ModelBookModuleInfo.h"

namespace parlivo {

// Told the start page of the module or unit chosen in the table of contents.
class SelectModuleViewDelegate {
  public:
    virtual ~SelectModuleViewDelegate() = default;
    virtual void selectModuleViewAtPageIndex(std::int32_t pageIndex) = 0;
};

// The table of contents of the study screen: a section per module with the module's name as a
// tappable header, a row per unit ("name - " and the title when the unit has one). Header
// buttons carry the module index, row buttons module index × 1000 + unit index. The study
// screen adds, lays out and removes it.
class SelectModuleView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using Modules = std::vector<std::shared_ptr<ModelBookModuleInfo>>;

    SelectModuleView(const ui::Rect& frame, Modules modules);
    // initWithFrame:withModuleList:
    static std::shared_ptr<SelectModuleView> create(const ui::Rect& frame, Modules modules) {
        return ui::make<SelectModuleView>(frame, std::move(modules));
    }
    std::string kindName() const override { return "SelectModuleView"; }

    std::shared_ptr<SelectModuleViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SelectModuleViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isShowing() const { return isShowing_; }
    void setIsShowing(bool showing) { isShowing_ = showing; }
    const std::shared_ptr<ui::TableView>& tbModules() const { return tbModules_; }

    // Builds the title, the line and the table.
    void layoutView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                               int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void btnModuleSelect(int tag);
    void btnUnitSelect(int tag);

  protected:
    void setUp() override;

  private:
    // The unit at (section, row); null outside the lists.
    std::shared_ptr<ModelBookUnitInfo> unitAt(int section, int row) const;
    void choose(std::int32_t startPage);

    const Modules arrModuleList_;
    std::weak_ptr<SelectModuleViewDelegate> delegate_;
    bool isShowing_ = false;
    std::shared_ptr<ui::TableView> tbModules_;
};

}  // namespace parlivo
