// The module operations of DownloadManager: each hands its work to the download queue.
#include "api/NetworkServiceBooks.h"
#include "download/engine/DownloadManager.h"
#include "download/engine/ModuleNameOrder.h"

namespace parlivo {

void DownloadManager::requestBookUnitGetMetaDataWithBid_bookEid_moduleName(const std::string&,
                                                                           const std::string& eid,
                                                                           const std::string& moduleName) {
    runStep([this, eid, moduleName] { startModule(eid, moduleName); });
}

void DownloadManager::downloadTheModuleOfBookWithUrl_withParams_withResumeData_identity(
    const std::optional<std::string>& url, const Value& params, const Data& resumeData,
    const std::string& identity) {
    runStep([this, url, params, resumeData, identity] {
        if (!isInFlight(identity)) {
            startTransfer(identity, url, resumeData, params);
        }
    });
}

void DownloadManager::pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
    const std::string& identity, const std::string& bookId, Callback success, Callback fail) {
    runStep([this, identity, bookId, success = std::move(success), fail = std::move(fail)] {
        pause(identity, bookId, true, success, fail);
    });
}

void DownloadManager::
    pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
        const std::string& identity, const std::string& bookId, Callback success, Callback fail) {
    runStep([this, identity, bookId, success = std::move(success), fail = std::move(fail)] {
        pause(identity, bookId, false, success, fail);
    });
}

void DownloadManager::resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
    const std::string& identity, Callback success, Callback fail) {
    runStep([this, identity, success = std::move(success), fail = std::move(fail)] {
        resume(identity, success, fail);
    });
}

void DownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure(const std::string& eid,
                                                                                  ModuleNamesSuccess success,
                                                                                  ErrorBlock failure) {
    NetworkServiceBooks::requestBookGetDownloadableModuleUnitBookEid_success_failure(
        eid,
        [success = std::move(success)](const std::optional<std::vector<std::string>>& names) {
            if (success) {
                success(names ? std::optional(sortedModuleNames(*names)) : std::nullopt);
            }
        },
        std::move(failure));
}

}  // namespace parlivo
