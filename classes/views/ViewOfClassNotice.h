#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "records/ModelNotice.h"

namespace parlivo {

// What the notice list reports to its owner. Every operation is optional.
class ViewOfClassNoticeDelegate {
  public:
    virtual ~ViewOfClassNoticeDelegate() = default;
    virtual void pullRefreshData() {}
    virtual void loadMoreData() {}
    virtual void sendNewNotice() {}
    virtual void noticeDidSelectInIndex(int row) { (void)row; }
};

// The open class's notices, pulled down to refresh and up for more; while there are none a
// panel says so and offers a teacher to publish one. Only a teacher's tap on a notice is
// reported.
class ViewOfClassNotice : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using View::View;
    std::string kindName() const override { return "ViewOfClassNotice"; }

    static std::shared_ptr<ViewOfClassNotice> initWithFrame(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ViewOfClassNoticeDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }
    const std::vector<std::shared_ptr<ModelNotice>>& dataSources() const { return dataSources_; }

    // Shows the notices; exactly one of the list and the empty panel stays visible.
    void reloadNoticeData(const std::vector<std::shared_ptr<ModelNotice>>& notices);
    void pullRefreshData();
    void loadMoreClassData();
    void sendNoticeAction(ui::Button& button);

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
    void drawBgOfTeacherView();
    void drawBgOfStudentView();
    void drawMainContentView();

    std::weak_ptr<ViewOfClassNoticeDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
    std::vector<std::shared_ptr<ModelNotice>> dataSources_;
};

}  // namespace parlivo
