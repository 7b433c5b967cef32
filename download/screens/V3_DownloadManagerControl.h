#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/ControlOfDownloadList.h"
#include "download/engine/DownloadManager.h"
#include "download/engine/V3_BooksOfDownloadManagerDelegate.h"
#include "download/store/V3_ModelOfDownloadManager.h"
#include "download/views/V3_DownloadManagerView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

struct Notification;

// "下载管理": the login user's shelf books that are on the device, the modules of the selected
// one with their states, and a small queue that downloads them through the module download
// manager, never more than two of a book at once.
//
// Sources: V3_DownloadManagerControl.cpp (life cycle, book choice, prompts, notifications),
// V3_DownloadManagerControlReports.cpp (the manager's reports) and
// V3_DownloadManagerControlQueue.cpp (starting, queueing, pausing and deleting modules).
//
// The manager reports and answers on its download queue; every report and every answer is
// handed to the main queue in arrival order and dropped there once the screen is gone, so the
// lists, the models and the view are touched on the main thread only.
class V3_DownloadManagerControl : public BaseViewController, public V3_BooksOfDownloadManagerDelegate {
  public:
    using Back = std::function<void(bool gateOpen)>;
    using Done = std::function<void()>;

    ~V3_DownloadManagerControl() override;  // stops observing

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Created on first access, with the seven handlers.
    const std::shared_ptr<V3_DownloadManagerView>& viewDownloadManager();
    const std::shared_ptr<V3_ModelOfDownloadManager>& modelOfDownloadManager() const {
        return modelOfDownloadManager_;
    }
    // Stores the model, hands it to the view and selects the first book.
    void setModelOfDownloadManager(std::shared_ptr<V3_ModelOfDownloadManager> model);
    const std::shared_ptr<V3_ModelOfSelectBookInfoAboutDownload>& curSelect_Book() const {
        return curSelect_Book_;
    }
    const std::shared_ptr<ControlOfDownloadList>& controlOfManagerDownload() const {
        return controlOfManagerDownload_;
    }
    std::int32_t selectBookIndex() const { return selectBookIndex_; }
    bool isCanNotDownload() const { return isCanNotDownload_; }

    // ---- the screen

    void resetSelectBookInfo(std::int32_t index);
    void reloadViewSeletedBook(std::int32_t index);
    void changeSelectBookInIndex(std::int32_t index);
    // The bar's back button: asks first while modules of the book run or wait.
    void backAction() override;
    // Wi-Fi: `goOn` at once; mobile data: asks; no network: says so; neither runs then.
    void onlineStateChangedAction_withCancel(Done goOn, Done cancel);
    void leadUserToDownloadAll();
    void downloadUnitsLoadUseUnWIFIcertain();
    void resignActive();
    void resumeTheDownlaodTask(const Notification& notification);
    void reloadDetailCell(const ui::IndexPath& indexPath);
    void reloadDetailView();

    // ---- the queue

    void downloadAllUnitsDownloadTask();
    void theBookUnitChangeStateOfDownload(const ui::IndexPath& indexPath);
    void resumeTheDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath& indexPath,
                                                                    const std::string& bookId,
                                                                    const std::string& bookCode,
                                                                    const std::string& unitName);
    void clearUnitDownloadTaskOfIndex(const ui::IndexPath& indexPath);
    void clearAllUnitsDownloadTask();
    void pauseAllUnitsDownloadTask_back(std::int32_t bookIndex, Back back);
    void pauseAllUnitsDownloadTaskAndZipUnits_back(std::int32_t bookIndex, Back back);
    void pauseAllWithUnOnline_back(std::int32_t bookIndex, Back back);
    void downloadTheNext();
    // The first waiting module from `num` on that is not running; none past the list's end.
    static std::optional<std::string> nextDownloadUnitName_wait_withNum(const ModuleNameList& running,
                                                                        const ModuleNameList& waiting,
                                                                        std::int32_t num);
    // Whether the row at `current` − 1 is the walk's last.
    static bool isCanChangeStateOfDownloadNext_current(std::int32_t count, std::int32_t current);

    // ---- the manager's reports (any queue)

    void requestTheBookLocationResult_withIdentity(const std::string& url,
                                                   const std::string& identity) override;
    void requestTheBookLocationResultFailed_response(const std::string& identity,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                      const DownloadProgress& progress) override;
    void cacheSuccessOfTheTask_response(const std::string& identity,
                                        const std::optional<std::string>& response) override;
    void cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) override;
    void deleteTaskOfCache(const std::string& identity) override;
    void downloadFailedOfTheTask_response(const std::string& identity,
                                          const std::optional<HttpError>& error) override;
    void cancelResumeDataWithWWan() override;
    void certainResumeDataWithIdentity(const std::string& identity) override;

  private:
    // What the user asked of a running module whose address is still being requested: it has
    // no download row yet, so the manager cannot pause it; done when the address arrives.
    enum class StopAsked { Pause, Delete };
    enum class PauseWalk { Pause, PauseIncludeZip, PauseUnOnline };
    // What started a module: a resume's answer is handled after it.
    enum class StartedBy { DownloadAll, Tap, Next };

    void becomeManagerDelegate();
    void deselectAllStateButton();
    // The selected book's queue.
    ControlOfDownloadList::Condition selectedCondition();
    bool isSelectedBook(const std::string& bookCode) const;
    std::optional<std::int32_t> indexOfBookCode(const std::string& bookCode) const;
    // The module's row in the selected book's list, when it has one.
    std::optional<ui::IndexPath> rowOfUnit(const std::string& unitName) const;
    void reloadUnitRow(const std::string& unitName);
    // The book's lists made from a fetched module list; modules the manager has in flight
    // count as running.
    void fillBookLists(std::int32_t index, const std::optional<std::vector<std::string>>& units);

    void startUnit(const std::string& unitName, StartedBy startedBy);
    // Resumes a module of the book, which then holds one of its places; queued instead while
    // both are taken.
    void resumeUnit(const std::string& bookCode, const std::string& unitName, Done afterSuccess,
                    Done afterFailure);
    void pauseAllWalk(std::int32_t bookIndex, PauseWalk walk, const Back& back);
    // One row of a walk over a book's module rows (defined with the walks).
    struct UnitRowStep;
    // Closes the download gate and visits each of the book's module rows of the login user; the
    // gate opens again after the last row's `lastRowDone` (at once when there are no rows).
    void walkUnitRows(const UserBookShelfOnLocal& book, const std::function<void(const UnitRowStep&)>& visit);
    // A running module leaves the book's running list; for the selected book the next starts.
    void runningUnitEnded(const std::string& identity);
    // Asked while the address was on its way: done now that it is here.
    void finishStopAsked(const std::string& identity, StopAsked asked);
    void deleteUnitData(const std::string& bookCode, const std::string& unitName);

    static bool listHas(const ModuleNameList& list, const std::string& name);
    static void listRemove(const ModuleNameList& list, const std::string& name);
    static void listAppendOnce(const ModuleNameList& list, const std::string& name);

    std::int32_t selectBookIndex_ = 0;
    std::shared_ptr<DownloadManager> serviceOfManagerDownload_;
    bool isCanNotDownload_ = false;
    std::shared_ptr<V3_ModelOfDownloadManager> modelOfDownloadManager_;
    std::shared_ptr<V3_DownloadManagerView> viewDownloadManager_;
    std::shared_ptr<V3_ModelOfSelectBookInfoAboutDownload> curSelect_Book_ =
        std::make_shared<V3_ModelOfSelectBookInfoAboutDownload>();
    std::shared_ptr<ControlOfDownloadList> controlOfManagerDownload_;
    std::map<std::string, StopAsked> stopsAsked_;  // by module identity
};

}  // namespace parlivo
