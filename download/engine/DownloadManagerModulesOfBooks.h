#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/DownloadEngine.h"
#include "platform/core/Value.h"

namespace parlivo {

class DownloadManager;

// The module operations of the module download manager (DownloadManager): starting, pausing
// and resuming one module of a book, and the modules the content server offers for a book.
// Each operation hands its work to the download queue and returns; the outcome comes through
// the delegate, the callbacks and the rows.
//
// One flight per module: while its address request, transfer, pause or unpacking is under
// way, another start or resume of it is ignored. Book codes and module names that cannot name
// a file are refused like a missing address.
class DownloadManagerModulesOfBooks {
  public:
    using Callback = DownloadEngine::Callback;
    using ModuleNamesSuccess = std::function<void(const std::optional<std::vector<std::string>>& names)>;
    using ErrorBlock = std::function<void(const HttpError& error)>;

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
    // Stops the module's transfer, if one runs, without keeping what it fetched; its rows and
    // files are the caller's to delete. Asked from any thread but the download queue; done
    // there, before returning.
    void stopModuleTransferWithIdentity(const std::string& identity);
    // Whether the module's address request, transfer, pause or unpacking is under way. Asked
    // from any thread but the download queue; answered there, before returning.
    bool isModuleInFlightWithIdentity(const std::string& identity);
    // The modules the content server offers for the book, in their fixed order (none for a
    // reply of another shape); exactly one callback runs, on the main thread.
    static void requestGetBookDownloadableModuleUnitBookEid_success_failure(const std::string& eid,
                                                                            ModuleNamesSuccess success,
                                                                            ErrorBlock failure);

  protected:
    ~DownloadManagerModulesOfBooks() = default;

    // The body of requestBookUnitGetMetaDataWithBid_bookEid_moduleName, on the download queue.
    void startModule(const std::string& eid, const std::string& moduleName);

  private:
    // Only the module download manager has these operations.
    friend class DownloadManager;
    DownloadManagerModulesOfBooks() = default;

    DownloadManager& manager();

    // On the download queue.
    void pauseModule(const std::string& identity, const std::string& bookId, bool refuseEnding,
                     const Callback& success, const Callback& fail);
    void requestAddress(const std::string& eid, const std::string& moduleName);
    void addressArrived(const std::string& eid, const std::string& moduleName,
                        const std::optional<std::string>& location);
    void addressFailed(const std::string& eid, const std::string& moduleName);
};

}  // namespace parlivo
