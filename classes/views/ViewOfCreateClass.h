#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ModelSchool.h"
#include "foundation/BaseView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// Told which row of the class form was tapped, so that it opens the matching chooser.
class ViewOfCreateClassDelegate {
  public:
    virtual ~ViewOfCreateClassDelegate() = default;
    virtual void selectSchoolClicked() = 0;
    virtual void selectClassRoomClicked() = 0;
    virtual void selectCoverClicked() = 0;
};

// The class form: the school and the class name (required) and the cover (optional), one row
// each. It takes no typing: each row shows the current choice, and the owner hands every new
// choice back through the setters, which reload just that row.
class ViewOfCreateClass : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using BaseView::BaseView;
    std::string kindName() const override { return "ViewOfCreateClass"; }

    static std::shared_ptr<ViewOfCreateClass> initWithFrame(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ViewOfCreateClassDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<ModelSchool>& selectSchool() const { return selectSchool_; }
    void setSelectSchool(std::optional<ModelSchool> school);
    const std::string& selectClass() const { return selectClass_; }
    void setSelectClass(const std::string& className);
    const std::string& classCoverUrl() const { return classCoverUrl_; }
    void setClassCoverUrl(const std::string& url);
    // A picked picture; it hides the cover address from then on.
    void resetSelectImg(ui::ImagePtr image);
    const std::shared_ptr<ui::TableView>& tableV() const { return tableV_; }
    const std::vector<std::vector<std::string>>& arrayAttr() const { return arrayAttr_; }

    void drawCreateView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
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
    void reloadRow(int section, int row);

    std::weak_ptr<ViewOfCreateClassDelegate> delegate_;
    std::optional<ModelSchool> selectSchool_;
    std::string selectClass_;
    std::string classCoverUrl_;
    ui::ImagePtr selectImg_;
    std::shared_ptr<ui::TableView> tableV_;
    std::vector<std::vector<std::string>> arrayAttr_;
};

}  // namespace parlivo
