#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "download/V3_BooksOfDownloadManagerDelegate.h"
#include "platform/core/Value.h"

namespace parlivo {

class RecordOfModelKindsDownload;

// Downloads single modules of a book that is on the device: the module package's address
// from the content server, the download row "module__<code>__<module>" and the login user's
// module row, the transfer through NetworkOfDownload, unpacking into the book's folder, and
// the rows that mark the module present; every step reported to one delegate. It keeps no
// queue of its own: the download screen decides which modules run.
//
// Every step runs on the whole-book manager's download queue, so callbacks and delegate calls
// come there. Every download ends: a transfer error (bar a lost connection, a cancel or no
// network, which keep their resume data), an archive that does not open or does not unpack
// whole marks both rows failed. One flight per module: while its address request, transfer,
// pause or unpacking is under way, another start or resume of it is ignored. Book codes and
// module names that cannot name a file are refused like a missing address.
class DownloadManager : public std::enable_shared_from_this<DownloadManager> {
  public:
    using Callback = std::function<void()>;
    using ModuleNamesSuccess = std::function<void(const std::optional<std::vector<std::string>>& names)>;
    using ErrorBlock = std::function<void(const HttpError& error)>;

    static std::shared_ptr<DownloadManager> shareManagerOfDownloadBook();

    std::shared_ptr<V3_BooksOfDownloadManagerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<V3_BooksOfDownloadManagerDelegate>& delegate);
    // Kept for the screens; the module manager does not read it.
    bool isShowTipsOfUseWWan() const;
    void setIsShowTipsOfUseWWan(bool show);

    // ---- DownloadManager(ModulesOfBooks)

    // Resume data when readable; otherwise a new address request (a stored address is never
    // reused). The book id is not read.
    void requestBookUnitGetMetaDataWithBid_bookEid_moduleName(const std::string& bid, const std::string& eid,
                                                              const std::string& moduleName);
    // State 4 and a transfer of the address, or from the resume data when given; nothing
    // without a download row.
    void downloadTheModuleOfBookWithUrl_withParams_withResumeData_identity(
        const std::optional<std::string>& url, const Value& params, const Data& resumeData,
        const std::string& identity);
    // Exactly one callback runs. Refused in states 7 and 9; a module already on the device
    // loses its download and module rows and fails.
    void pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
        const std::string& identity, const std::string& bookId, Callback success, Callback fail);
    // The same in any state.
    void pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
        const std::string& identity, const std::string& bookId, Callback success, Callback fail);
    // Success as soon as the restart is under way; without a download row the login user's
    // module row goes to 10 and the failure runs. Nothing while the module is in flight.
    void resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(const std::string& identity,
                                                                                Callback success,
                                                                                Callback fail);
    // The modules the content server offers for the book, in their fixed order (none for a
    // reply of another shape); exactly one callback runs, on the main thread.
    static void requestGetBookDownloadableModuleUnitBookEid_success_failure(const std::string& eid,
                                                                            ModuleNamesSuccess success,
                                                                            ErrorBlock failure);

  private:
    DownloadManager() = default;

    enum class Unpacked { Whole, ZipMissing, Broken };

    void post(std::function<void()> work);
    void tell(const std::function<void(V3_BooksOfDownloadManagerDelegate&)>& call) const;

    // On the download queue.
    bool isInFlight(const std::string& identity) const;
    void startModule(const std::string& eid, const std::string& moduleName);
    void requestAddress(const std::string& eid, const std::string& moduleName);
    void addressArrived(const std::string& eid, const std::string& moduleName,
                        const std::optional<std::string>& location);
    void addressFailed(const std::string& eid, const std::string& moduleName);
    void startTransfer(const std::string& identity, const std::optional<std::string>& url,
                       const Data& resumeData, const Value& params);
    void transferProgress(const std::string& identity, std::uint64_t transfer,
                          const DownloadProgress& progress);
    void transferFailed(const std::string& identity, std::uint64_t transfer, const Data& resumeData,
                        const HttpError& error);
    void downloadEndToUnPackThePath_withIdentity(const std::string& path, const std::string& identity,
                                                 std::uint64_t transfer);
    void resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(const std::string& identity,
                                                                            const std::string& zipPath,
                                                                            const std::string& unZipPath);
    void unpackingEnded(const std::string& identity, Unpacked result);
    void clearedAtTheEnd(const std::string& identity);
    bool cacheSuccessWithDownloadTask(const std::string& identity);
    void downloadFailedOfWhichWithIdentity_error(const std::string& identity,
                                                 const std::optional<HttpError>& error);
    // The user's module row to 10, then the failure of the download.
    void moduleFailed(const std::string& identity, const std::optional<HttpError>& error);
    void pause(const std::string& identity, const std::string& bookId, bool refuseEnding, Callback success,
               Callback fail);
    void resume(const std::string& identity, Callback success, Callback fail);

    mutable std::mutex mutex_;
    std::weak_ptr<V3_BooksOfDownloadManagerDelegate> delegate_;
    bool isShowTipsOfUseWWan_ = false;

    // Touched on the download queue only.
    std::uint64_t lastTransfer_ = 0;
    std::map<std::string, std::uint64_t> transfers_;  // the running transfer of each identity
    std::set<std::string> requesting_;
    std::set<std::string> pausing_;
    std::set<std::string> resumeAfterPause_;
    std::set<std::string> unpacking_;
};

}  // namespace parlivo
