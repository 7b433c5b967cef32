#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "download/screens/ModuleManagerSource.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

struct Notification;

// "下载管理": the login user's shelf books that are on the device, the modules of the selected
// one with their states, and a small queue that downloads them through a module download
// service, never more than two of a book at once. The current manager and the older one are
// this screen over different rows, queues and services: its source (ModuleManagerSource.h).
// Each is a small screen of its own that takes its service's reports
// (V3_DownloadManagerControl, DonwloadManagerController_2).
//
// Sources: ModuleManagerScreen.cpp (life cycle, book choice, prompts, notifications, reports) and
// ModuleManagerScreenQueue.cpp (starting, queueing, pausing and deleting modules).
//
// The services report and answer on their download queue; the screens hand every report and
// every answer to the main queue in arrival order, dropped there once the screen is gone, so the
// lists, the models and the view are touched on the main thread only.
class ModuleManagerScreen : public BaseViewController {
  public:
    using Back = std::function<void(bool gateOpen)>;
    using Done = ModuleManagerSource::Done;
    using BookKey = ModuleManagerSource::BookKey;
    using UnitQueue = ModuleManagerSource::UnitQueue;
    using UserUnitRow = ModuleManagerSource::UserUnitRow;

    explicit ModuleManagerScreen(std::shared_ptr<ModuleManagerSource> source);
    ~ModuleManagerScreen() override;  // stops observing

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Created on first access, with the seven handlers.
    const std::shared_ptr<V3_DownloadManagerView>& viewDownloadManager();
    std::int32_t selectBookIndex() const { return selectBookIndex_; }
    bool isCanNotDownload() const { return isCanNotDownload_; }

    // ---- the screen

    void resetSelectBookInfo(std::int32_t index);
    // Shows the book at that index with its stored lists.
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
    void cancelResumeDataWithWWan();
    // The module of a resume that the service asks for ("resumeTheDownloadTaskWithWWAN"): each
    // manager finds its book and redraws in its own way.
    virtual void certainResumeDataWithIdentity(const std::string& identity) = 0;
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

  protected:
    // ---- for the managers' reports, on the main thread

    std::shared_ptr<DownloadManagerModel> model() const { return model_; }
    std::shared_ptr<DownloadSelectBookInfoModel> selection() const { return curSelect_; }
    // Makes the screen the delegate of the service's reports (again).
    void becomeServiceDelegate();
    BookKey selectedBook() const;
    bool isSelectedBook(const BookKey& book) const;
    std::optional<std::int32_t> indexOfBookCode(const std::string& bookCode) const;
    // The module's row in the selected book's list, when it has one.
    std::optional<ui::IndexPath> rowOfUnit(const std::string& unitName) const;
    void reloadUnitRow(const std::string& unitName);
    void deselectAllStateButton();
    // The service has the module's address: a pause or delete asked meanwhile is done now;
    // without one, the list reloads when the module's book is the selected one.
    void unitAddressArrived(const BookKey& book, const std::string& unitName);
    // A module of the selected book shows the progress in its row.
    void unitProgressed(const BookKey& book, const std::string& unitName, const DownloadProgress& progress);
    // A module the service gave up (no address, failed): it leaves the running list and, for
    // the selected book, the next starts.
    void unitStoppedRunning(const BookKey& book, const std::string& unitName);
    // A module now on the device, or cleared by the service: it leaves the running list; any
    // stop asked is void.
    void unitFinished(const BookKey& book, const std::string& unitName);
    // Resumes a module of the book, which then holds one of its places; queued instead while
    // both are taken. A resume the service refuses (the module has no download row to resume
    // from) sends the module to the end of the waiting list, to be started anew.
    void resumeUnit(const BookKey& book, const std::string& unitName, Done afterSuccess, Done afterFailure);

  private:
    // What the user asked of a running module whose address is still being requested: it has
    // no download row yet, so the service cannot pause it; done when the address arrives.
    enum class StopAsked { Pause, Delete };
    enum class PauseWalk { Pause, PauseIncludeZip, PauseUnOnline };
    // What started a module: a resume's answer is handled after it.
    enum class StartedBy { DownloadAll, Tap, Next };
    using UnitKey = std::pair<std::string, std::string>;  // book code, module

    void setModel(std::shared_ptr<DownloadManagerModel> model);
    UnitQueue selectedQueue();
    // The selected book's module at that row, unless it is on the device (nothing to handle).
    std::optional<std::string> unitToHandleAt(const ui::IndexPath& indexPath) const;
    void startUnit(const std::string& unitName, StartedBy startedBy);
    void pauseAllWalk(std::int32_t bookIndex, PauseWalk walk, const Back& back);
    // One row of a walk over a book's module rows (defined with the walks).
    struct UnitRowStep;
    // Closes the download gate and visits each of the book's module rows of the login user; the
    // gate opens again after the last row's `lastRowDone` (at once when there are no rows).
    void walkUnitRows(const BookKey& book, const std::function<void(const UnitRowStep&)>& visit);
    void finishStopAsked(const BookKey& book, const std::string& unitName, StopAsked asked);
    void deleteUnitData(const BookKey& book, const std::string& unitName);

    const std::shared_ptr<ModuleManagerSource> source_;
    std::int32_t selectBookIndex_ = 0;
    bool isCanNotDownload_ = false;
    std::shared_ptr<DownloadManagerModel> model_;
    std::shared_ptr<V3_DownloadManagerView> viewDownloadManager_;
    std::shared_ptr<DownloadSelectBookInfoModel> curSelect_;
    std::map<UnitKey, StopAsked> stopsAsked_;
};

}  // namespace parlivo
