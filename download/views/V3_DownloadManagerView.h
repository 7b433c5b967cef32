#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "download/store/DownloadManagerModel.h"
#include "download/store/DownloadSelectBookInfoModel.h"
#include "download/views/V3_DetailOfDownManagerDelegate.h"
#include "download/views/V3_DownloadManagerUnitsView.h"
#include "foundation/popups/PopOfSelectBookDownloadView.h"
#include "foundation/popups/PopViewDelegate.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The download manager's content: the books (a left column on a tablet, a selection bar with a
// pop-up on a phone) and the unit list of the selected book. Every user action ends in one of
// the seven handlers the screen sets; the screen drives it through the setters and row updates.
// The older manager's view is this one with the older unit list (makeDetailView).
class V3_DownloadManagerView : public ui::View,
                               public ui::TableViewDelegate,
                               public ui::TableViewDataSource,
                               public PopViewDelegate,
                               public V3_DetailOfDownManagerDelegate {
  public:
    using IndexHandler = std::function<void(std::int32_t index)>;
    using Handler = std::function<void()>;
    using RowHandler = std::function<void(const ui::IndexPath& indexPath)>;
    using ResumeHandler = std::function<void(const ui::IndexPath& indexPath, const std::string& bookId,
                                             const std::string& bookCode, const std::string& unitName)>;

    using View::View;
    std::string kindName() const override { return "V3_DownloadManagerView"; }

    // initWithFrame: ; the layout is chosen here, once.
    static std::shared_ptr<V3_DownloadManagerView> create(const ui::Rect& frame);

    void setModelOfManagerDownload(std::shared_ptr<DownloadManagerModel> model);
    void setSelectBookInfo(std::shared_ptr<DownloadSelectBookInfoModel> info);
    void setCurrentBookIndex(std::int32_t index);
    std::int32_t currentBookIndex() const { return currentBookIndex_; }
    bool isTabletLayout() const { return tabletLayout_; }

    // Row updates, from any thread: on the main queue, to the row when it is on screen.
    void detailUnitCellReload_localState_downloadState(const ui::IndexPath& indexPath,
                                                       std::uint64_t localState, std::uint64_t downloadState);
    // The counts cut to 32 bits, as the row has always had them.
    void detailUnitCellRelodWithProgess_indexP(const DownloadProgress& progress,
                                               const ui::IndexPath& indexPath);
    void detailUnitCellRelodWithProgessWithCurrent_totalByte_indexP(std::int32_t current, std::int32_t total,
                                                                    const ui::IndexPath& indexPath);
    void showPopViewToSelectBook();

    const std::shared_ptr<V3_DownloadManagerUnitsView>& detailView();
    const std::shared_ptr<ui::TableView>& booksTableView();
    // A new pop-up on every read, listing the names as they are now; the view keeps the last
    // one, which its list holds only weakly, for as long as it shows.
    std::shared_ptr<PopOfSelectBookDownloadView> popView();
    const std::shared_ptr<ui::Label>& selectBookLal();
    const std::shared_ptr<ui::Control>& selectCtr();

    IndexHandler successBookChangedHandler;
    Handler successSelectBookClearAllUnitsTaskHandler;
    Handler successSelectBookDownloadAllUnitsHandler;
    Handler successSelectBookPauseAllUnitsTaskHandler;
    RowHandler successSelectBookClearTheUnitsTaskHandler;
    RowHandler successSelectBookChangeTheUnitsTaskStateHandler;
    ResumeHandler successResumeDownloadHandler;

    void popDidSlected(std::int32_t index) override;

    void unitCellClickedInIndex(const ui::IndexPath& indexPath) override;
    void unitCellClearTheTaskInIndex(const ui::IndexPath& indexPath) override;
    void unitsAllClearTheTask() override;
    void unitsAllUnInLocalToDownload() override;
    void unitsAllDownloadTaskToPause() override;
    void resumeDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath& indexPath,
                                                                 const std::string& bookId,
                                                                 const std::string& bookCode,
                                                                 const std::string& unitName) override;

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
    // The unit list, with that frame.
    virtual std::shared_ptr<V3_DownloadManagerUnitsView> makeDetailView(const ui::Rect& frame);

  private:
    void layoutManagerView();
    // The unit row on screen at that index path, on the main queue.
    void onVisibleRow(const ui::IndexPath& indexPath, std::function<void(class UnitDownloadRow&)> work);
    std::string bookNameOfRow(int row) const;

    std::shared_ptr<DownloadManagerModel> modelOfManagerDownload_;
    std::shared_ptr<DownloadSelectBookInfoModel> selectBookInfo_;
    std::int32_t currentBookIndex_ = 0;
    bool tabletLayout_ = false;
    std::shared_ptr<V3_DownloadManagerUnitsView> detailView_;
    std::shared_ptr<ui::TableView> booksTableView_;
    std::shared_ptr<ui::Label> selectBookLal_;
    std::shared_ptr<ui::Control> selectCtr_;
    std::shared_ptr<PopOfSelectBookDownloadView> popView_;
};

}  // namespace parlivo
