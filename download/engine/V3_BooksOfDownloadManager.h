#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/DownloadEngine.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "platform/core/BusyRegistry.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Value.h"

namespace parlivo {

// Downloads whole books: the package address from the content server, the download row of
// "book_<code>", the transfer through NetworkOfDownload, unpacking into books/<code>, the
// library rows of the finished book; every step reported to one delegate. The row is the
// truth about a download and every step reads it afresh.
//
// Every step of every download runs in order on one serial download queue; the operations
// below only hand their work to it and return, so nothing waits on the main thread, and
// callbacks and delegate calls come on that queue. One flight per download: while an address
// request, a transfer, a pause or an unpacking of a book is under way, another start, restart
// or resume of it is ignored (a resume asked for during a pause runs once the pause is over).
// Resume data of a transfer that was deleted or cleared since it started is dropped.
class V3_BooksOfDownloadManager : public DownloadEngine {
  public:
    static constexpr const char* kResumeModuleNotification = "resumeTheDownloadTaskWithWWAN";
    static constexpr const char* kCancelResumeNotification = "cancelToContinueDownloadWithWWAN";

    static std::shared_ptr<V3_BooksOfDownloadManager> shareManagerOfDownloadBook();

    // Resume data, a reusable stored address, or a new address request (mode 1: the whole
    // book). A code that cannot name a folder is refused with no error.
    void requestDownloadTheBookUrl_model(const std::string& eid, int model);
    // The same for a failed download, telling the delegate when no new address was needed.
    void reDownloadTheBookOfFailed_model(const std::string& eid, int model);
    // State 4 and a transfer of the address, or from the resume data when given.
    void downloadTheBookDataWithUrl_withParams_withResumeData_identity(const std::optional<std::string>& url,
                                                                       const Value& params,
                                                                       const Data& resumeData,
                                                                       const std::string& identity);
    // Exactly one callback runs: success once the resume data are on disk (or there were none).
    void pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(const std::string& identity,
                                                                          Callback success, Callback fail);
    // Success once the restart is under way; neither for a module identity or a download in flight.
    void resumeDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(const std::string& identity,
                                                                           Callback success, Callback fail);
    // Deletes the download, its package and its shelf rows; while the package is being
    // unpacked, marks it (11) and deletes it when unpacking ends.
    void deleteTheDownloadingTask(const std::string& eid);
    // Throws the unfinished data away and stores 12.
    void clearTheDataOfTask(const std::string& identity);
    // Asks "确定删除当前未下载完的数据包吗？" first.
    void pauseTheTaskToClearCaches(const std::string& identity);
    void cacheDeleteWithCacheData(const std::string& identity);

    // Stops every running book transfer keeping its resume data (state 6) and settles every
    // other book row; rows being unpacked are left alone. A row's transfer is the one started
    // for its identity, whichever address it loads.
    void pauseAllDownloadTask();
    // Wi-Fi: resumes; mobile data: resumes, after one prompt when the flag is set; else nothing.
    void checkOnlineStateToResume();
    void resumeAllDownloadTask();
    // One prompt covers every row the pass would resume: "确认下载" resumes them all, "取消"
    // none (posting "cancelToContinueDownloadWithWWAN" once per book, and once with no object
    // for the modules).
    void resumeAllDownloadTaskWithAlert();
    void resumeBookOfAllDownloadTask();
    // Runs the callback on Wi-Fi (setting the flag first) or mobile data.
    void onlineStateGetAction(const Callback& action);

    // Steps queued or running on the download queue or unpacking: 0 once the manager is idle.
    // They count as busy in BusyRegistry under "download steps".
    int pendingSteps() const { return pendingSteps_.count(); }

    // The download queue, shared with the module manager so that every download step runs in
    // order on one queue and pendingSteps counts them all: a step queued, a step run there
    // before returning, and work elsewhere held as pending until it is released.
    void runStep(std::function<void()> work) override { post(std::move(work)); }
    void runStepNow(const std::function<void()>& work) override;
    void holdStep() override { pendingSteps_.begin(); }
    void releaseStep() override { pendingSteps_.end(); }

  private:
    V3_BooksOfDownloadManager();

    using Record = std::shared_ptr<RecordOfModelKindsDownload>;
    enum class ResumePass { All, Books };

    void post(std::function<void()> work);

    // On the download queue.
    void startBook(const std::string& eid, int model, bool isRestart);
    void requestAddress(const std::string& eid, int model);
    void addressArrived(const std::string& eid, const std::optional<std::string>& location,
                        std::uint64_t generation);
    // The finished file of the book's transfer, at a temporary path that goes away once this
    // returns: thrown away for a cleared download, the book deleted for a deleted one, else
    // copied to the package path and unpacked.
    void downloadEndToUnZip_withIdentity(const std::string& temporaryPath, const std::string& identity);
    void resumeZipToUnZipProgressWithIdentity_pathOfZip_unZipPath(const std::string& identity,
                                                                  const std::string& zipPath,
                                                                  const std::string& unZipPath);
    void unpackingEnded(const std::string& identity, bool succeeded);
    void pause(const std::string& identity, Callback success, Callback fail);
    void resume(const std::string& identity, Callback success, Callback fail) override;
    bool pauseSuccessWithRecord(const RecordOfModelKindsDownload& row);
    void resumeUnZipTheRecord(const RecordOfModelKindsDownload& row);
    void deleteBook(const std::string& eid);
    void cacheSuccessWithDownloadTask(const std::string& identity);
    void pauseAll();
    void resumeAll(ResumePass pass);
    void resumeAllWithAlert();
    bool wouldResume(const RecordOfModelKindsDownload& row) const;

    const std::shared_ptr<DispatchQueue> queue_;
    const BusyCounter pendingSteps_{"download steps"};
};

}  // namespace parlivo
