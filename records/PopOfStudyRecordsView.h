#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "records/PopOfStudyRecordsViewDelegate.h"
#include "records/PopShowType.h"

namespace parlivo {

// The drop-down list a record view opens under its section bar: titles (and, for the kinds,
// icons) from its owner, single choice reported at once or multiple choice reported with
// "确定", every report carrying the show type. It is filled once and keeps its marks between
// showings; it never removes itself in answer to a touch, but asks its owner to.
class PopOfStudyRecordsView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using View::View;
    std::string kindName() const override { return "PopOfStudyRecordsView"; }

    static std::shared_ptr<PopOfStudyRecordsView> initWithFrame(const ui::Rect& frame);

    void setUpViews();
    // The one call that fills the pop-up; `imgResouces` one image name per title (kinds only).
    void resetShowType_dataSources_imgResouces(std::uint32_t showType, std::vector<std::string> dataSources,
                                               std::vector<std::string> imgResouces);
    // Marks the row without telling the delegate.
    void selectInIndex(int index);
    void setShowType(std::uint32_t showType);
    void setDataSources(std::vector<std::string> dataSources);
    void setDataImgSource(std::vector<std::string> images) { dataImgSource_ = std::move(images); }
    void certailSelectOfKindTypeAction(ui::Control& sender);
    void dismissPopView();
    // Over the application's key window.
    void showPopView();
    void fadeIn();
    void fadeOut();

    std::shared_ptr<PopOfStudyRecordsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopOfStudyRecordsViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<ui::TableView>& tableV() const { return tableV_; }
    void setTableV(std::shared_ptr<ui::TableView> table) { tableV_ = std::move(table); }
    const std::vector<std::string>& dataSources() const { return dataSources_; }
    const std::vector<std::string>& dataImgSource() const { return dataImgSource_; }
    std::uint32_t showType() const { return showType_; }

    void touchesEnded_withEvent(const ui::Touch& touch) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::View> makeKindsFooter();

    std::weak_ptr<PopOfStudyRecordsViewDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableV_;
    std::vector<std::string> dataSources_;
    std::vector<std::string> dataImgSource_;
    std::uint32_t showType_ = 0;
    std::shared_ptr<ui::Control> overlayView_;
    ui::Rect createdFrame_;
};

}  // namespace parlivo
