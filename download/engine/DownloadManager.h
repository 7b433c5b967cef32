#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/DownloadEngine.h"
#include "platform/core/Value.h"

namespace parlivo {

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
// module names that cannot name a file are refused like a missing address. Its
// isShowTipsOfUseWWan flag is kept for the screens; the module manager does not read it.
class DownloadManager : public DownloadEngine {
  public:
    using ModuleNamesSuccess = std::function<void(const std::optional<std::vector<std::string>>& names)>;
    using ErrorBlock = std::function<void(const HttpError& error)>;

    static std::shared_ptr<DownloadManager> shareManagerOfDownloadBook();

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

    // Every step runs on the whole-book manager's download queue.
    void runStep(std::function<void()> work) override;
    void runStepNow(const std::function<void()>& work) override;
    void holdStep() override;
    void releaseStep() override;
    // The login user's module row follows the download row.
    void followState(const std::string& identity, std::int64_t state) override;

    // On the download queue.
    void startModule(const std::string& eid, const std::string& moduleName);
    void requestAddress(const std::string& eid, const std::string& moduleName);
    void addressArrived(const std::string& eid, const std::string& moduleName,
                        const std::optional<std::string>& location);
    void addressFailed(const std::string& eid, const std::string& moduleName);
    void packageArrived(const std::string& temporaryPath, const RecordOfModelKindsDownload& row) override;
    void resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(const std::string& identity,
                                                                            const std::string& zipPath,
                                                                            const std::string& unZipPath);
    void unpackingEnded(const std::string& identity, Unpacked result);
    bool cacheSuccessWithDownloadTask(const std::string& identity);
    void pause(const std::string& identity, const std::string& bookId, bool refuseEnding, Callback success,
               Callback fail);
    void resume(const std::string& identity, Callback success, Callback fail) override;
};

}  // namespace parlivo
