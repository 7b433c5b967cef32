#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/BaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "records/ModelClass.h"

namespace parlivo {

class ClassController;

// The login user's classes, pulled down to refresh and up for more; while the list is empty a
// panel invites a teacher to create a class and anyone else to join one. It holds no request
// logic: it shows the list its owner gives and reports the gestures through its callbacks.
class ClassView : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using Callback = std::function<void()>;
    using SelectCallback = std::function<void(const ui::IndexPath&)>;

    using BaseView::BaseView;
    std::string kindName() const override { return "ClassView"; }

    static std::shared_ptr<ClassView> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<ClassController> ctrOfClass() const { return ctrOfClass_.lock(); }
    void setCtrOfClass(std::weak_ptr<ClassController> owner) { ctrOfClass_ = std::move(owner); }
    void setLoadMoreData(Callback callback) { loadMoreData_ = std::move(callback); }
    void setRefreshData(Callback callback) { refreshData_ = std::move(callback); }
    void setJoinToClass(Callback callback) { joinToClass_ = std::move(callback); }
    void setSelectClassInIndexPath(SelectCallback callback) { selectClassInIndexPath_ = std::move(callback); }

    const std::shared_ptr<ui::TableView>& tableV() const { return tableV_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }
    const std::vector<std::shared_ptr<ModelClass>>& dataSource() const { return dataSource_; }

    // Shows the list; exactly one of the list and the empty panel stays visible.
    void reloadClassData(const std::vector<std::shared_ptr<ModelClass>>& classes);
    // The empty panel's button: a teacher creates a class, anyone else joins one.
    void createAction(ui::Button& button);
    void pullRefreshData();
    void loadMoreClassData();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;

  private:
    void drawEmptyPanel();
    void drawClassList();

    std::weak_ptr<ClassController> ctrOfClass_;
    std::shared_ptr<ui::TableView> tableV_;
    Callback loadMoreData_;
    Callback refreshData_;
    Callback joinToClass_;
    SelectCallback selectClassInIndexPath_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
    std::vector<std::shared_ptr<ModelClass>> dataSource_;
};

}  // namespace parlivo
