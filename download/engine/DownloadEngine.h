#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "download/engine/V3_BooksOfDownloadManagerDelegate.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "platform/core/Value.h"

namespace parlivo {

class NetworkOfDownload;

// What the whole-book and the module download engines share: the delegate they report to,
// the downloads in flight, and the steps of one transfer, from starting it through its
// callbacks to stopping it for a pause and resuming it. Every step runs on the download
// queue; an engine supplies that queue and what it does besides through the hooks below.
// The current engines keep their downloads in the download rows (RecordOfModelKindsDownload)
// and report to a V3_BooksOfDownloadManagerDelegate; the earlier services replace the row,
// transport, progress and failure hooks with their own rows, files and delegates.
class DownloadEngine : public std::enable_shared_from_this<DownloadEngine> {
  public:
    using Callback = std::function<void()>;

    virtual ~DownloadEngine() = default;

    std::shared_ptr<V3_BooksOfDownloadManagerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<V3_BooksOfDownloadManagerDelegate>& delegate);
    // true: resuming on mobile data asks the user first.
    bool isShowTipsOfUseWWan() const;
    void setIsShowTipsOfUseWWan(bool show);

  protected:
    // An engine's own step for the finished file of its current transfer: the file at
    // `temporaryPath` goes away once the step returns.
    using FinishedFileStep =
        std::function<void(const std::string& temporaryPath, const std::string& identity)>;

    explicit DownloadEngine(FinishedFileStep finishedFile) : finishedFile_(std::move(finishedFile)) {}

    template <class Engine>
    std::shared_ptr<Engine> sharedSelf() {
        return std::static_pointer_cast<Engine>(shared_from_this());
    }

    // ---- hooks

    // The download queue: a step queued, a step run there before returning, and work
    // elsewhere held as pending until it is released.
    virtual void runStep(std::function<void()> work) = 0;
    virtual void runStepNow(const std::function<void()>& work) = 0;
    virtual void holdStep() = 0;
    virtual void releaseStep() = 0;
    // The engine's own rows follow a state the download takes (4, 5, 7 and 10); none by default.
    virtual void followState(const std::string& identity, std::int64_t state);
    // The engine's resume of one download, on the download queue.
    virtual void resume(const std::string& identity, Callback success, Callback fail) = 0;
    // The transport of the engine's transfers: the shared one by default.
    virtual std::shared_ptr<NetworkOfDownload> transport() const;
    // The file that keeps a download's resume data (empty: none is kept); none when nothing
    // records the download. By default the download row's.
    virtual std::optional<std::string> resumeFileOf(const std::string& identity) const;
    // A progress report of the download's current transfer: by default the download row takes
    // the counts once the whole package has arrived, and the delegate hears every report.
    virtual void progressArrived(const std::string& identity, const DownloadProgress& progress);
    // Whether an end of a transfer with this error code keeps the download's state and resume
    // data, because something takes it up again; any other error is the failure step.
    virtual bool keepsDownloadAfter(int code) const;

    // ---- on the download queue

    void tell(const std::function<void(V3_BooksOfDownloadManagerDelegate&)>& call) const;
    // Work on the main thread, counted as a pending step until it has run.
    void postToMain(std::function<void()> work);
    bool isInFlight(const std::string& identity) const;
    std::uint64_t generationOf(const std::string& identity) const;
    // An address or resume data on the way are no longer wanted.
    void dropWhatIsOnTheWay(const std::string& identity);
    // Throws the download's data away, and what is on the way.
    void clearData(const std::string& identity);
    // The download row and the engine's rows to that state.
    virtual void setState(const std::string& identity, std::int64_t state);

    // State 4 and a transfer of the address, or from the resume data when given; nothing
    // without a download row or while the download has a transfer.
    void startTransfer(const std::string& identity, const std::optional<std::string>& url,
                       const Data& resumeData, const Value& params);
    // Stops the transfer of a row keeping its resume data; `then` runs on the download queue
    // once they are on disk, after stale data have been dropped, and a resume asked for
    // meanwhile follows it. The transfer is found by the row's identity, not by its address:
    // one continued from resume data loads the address they were written for.
    void stopTransfer(const std::string& identity, const std::string& resumeFile, std::function<void()> then);
    // Stops the download's transfer, if one runs, throwing away what it fetched: for a download
    // whose rows and files the caller deletes without a pause.
    void discardTransfer(const std::string& identity);
    // A resume of a row: after a running pause, from readable resume data, or by `restart`;
    // success once it is under way, nothing while the download is in flight.
    void resumeTransfer(const std::string& identity, const std::string& resumeFile, const Callback& success,
                        const std::function<void()>& restart);
    // Unpacks off the download queue (on the package unpacker's extraction queue), the download counted
    // as unpacking meanwhile; `ended` gets the unpacker's answer back on the download queue.
    void unpackOffTheQueue(const std::string& identity, std::function<bool()> unpack,
                           std::function<void(bool unpacked)> ended);
    // Data cleared while the package was on its way: thrown away, and the download paused.
    void clearedAtTheEnd(const std::string& identity);
    // Row 10, data cleared, the failure reported.
    void downloadFailedOfWhichWithIdentity_error(const std::string& identity,
                                                 const std::optional<HttpError>& error);
    // The failure step of a transfer that nothing takes up again: by default the engine's rows
    // go to 10, then as downloadFailedOfWhichWithIdentity_error.
    virtual void endInFailure(const std::string& identity, const std::optional<HttpError>& error);
    // A book download and the book with it: data, row, shelf rows and package, then the
    // delegate told. Nothing for an identity of another kind.
    void cacheDeleteWithDownloadTask(const std::string& identity);

    // Touched on the download queue only.
    std::map<std::string, std::uint64_t> transfers_;  // the running transfer of each identity
    std::set<std::string> requesting_;
    std::set<std::string> pausing_;
    std::set<std::string> unpacking_;

  private:
    void transferProgress(const std::string& identity, std::uint64_t transfer,
                          const DownloadProgress& progress);
    void transferFailed(const std::string& identity, std::uint64_t transfer, std::uint64_t generation,
                        const Data& resumeData, const HttpError& error);
    void transferEnded(const std::string& temporaryPath, const std::string& identity, std::uint64_t transfer);
    // The failure of a transfer that nothing will take up again; a dropped connection's resume
    // data stay in the row's resume-data file for the next try.
    void failKeepingWhatArrived(const std::string& identity, const HttpError& error, const Data& resumeData);

    const FinishedFileStep finishedFile_;
    mutable std::mutex mutex_;
    std::weak_ptr<V3_BooksOfDownloadManagerDelegate> delegate_;
    bool isShowTipsOfUseWWan_ = false;

    // Touched on the download queue only.
    std::uint64_t lastTransfer_ = 0;
    std::map<std::string, std::uint64_t> generations_;  // moves on when a download's data go
    std::set<std::string> resumeAfterPause_;
};

}  // namespace parlivo
