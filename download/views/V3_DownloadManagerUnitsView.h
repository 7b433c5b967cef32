#pragma once

#include <memory>
#include <string>

#include "download/store/DownloadSelectBookInfoModel.h"
#include "download/views/V3_DetailOfDownManagerDelegate.h"
#include "download/views/V3_UnitOfDownloadManagerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The units of the download manager's selected book: a bar with "全部开始" / "全部暂停" and
// "全部清空", and one V3_UnitDownloadStateCell per unit, built anew for every request so that a
// reload shows the stored states. Every action goes to the delegate, held weakly. The older
// manager's list is this one with its own rows (makeUnitRow).
class V3_DownloadManagerUnitsView : public ui::View,
                                    public ui::TableViewDelegate,
                                    public ui::TableViewDataSource,
                                    public V3_UnitOfDownloadManagerDelegate {
  public:
    using View::View;
    std::string kindName() const override { return "V3_DownloadManagerUnitsView"; }

    // initWithFrame:
    static std::shared_ptr<V3_DownloadManagerUnitsView> create(const ui::Rect& frame);

    // Stores the selection, reloads, and shows the first unit.
    void setModelSelectBookInfo(std::shared_ptr<DownloadSelectBookInfoModel> info);
    const std::shared_ptr<DownloadSelectBookInfoModel>& modelSelectBookInfo() const {
        return modelSelectBookInfo_;
    }
    void setDelegate(std::weak_ptr<V3_DetailOfDownManagerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<V3_DetailOfDownManagerDelegate> delegate() const { return delegate_.lock(); }
    const ui::IndexPath& curIndexPath() const { return curIndexPath_; }

    const std::shared_ptr<ui::TableView>& bookUnitsTableView();
    const std::shared_ptr<ui::View>& headerView();
    const std::shared_ptr<ui::Button>& btn_downloadsAllState() const { return btn_downloadsAllState_; }
    const std::shared_ptr<ui::Button>& btn_clear() const { return btn_clear_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;

    void clearTheUnitDownloadTask(const ui::IndexPath& indexPath) override;
    void resumeTheDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath& indexPath,
                                                                    const std::string& bookId,
                                                                    const std::string& bookCode,
                                                                    const std::string& unitName) override;

  protected:
    void setUp() override;
    // Registers the rows' class under their identifier.
    virtual void registerUnitRow(ui::TableView& table);
    // A new row for the unit at the index path of the selected book, this list its delegate.
    virtual std::shared_ptr<ui::TableViewCell> makeUnitRow(const ui::IndexPath& indexPath,
                                                           const std::string& unitName);

  private:
    std::shared_ptr<ui::Button> barButton(double x, const std::string& title, const std::string& image);
    void allStateTapped();

    ui::IndexPath curIndexPath_;
    std::shared_ptr<ui::TableView> bookUnitsTableView_;
    std::shared_ptr<ui::Button> btn_downloadsAllState_;
    std::weak_ptr<V3_DetailOfDownManagerDelegate> delegate_;
    std::shared_ptr<DownloadSelectBookInfoModel> modelSelectBookInfo_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Button> btn_clear_;
};

}  // namespace parlivo
