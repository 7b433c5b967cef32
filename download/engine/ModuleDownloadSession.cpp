/*
 * Downloads one module package for a screen: the address is requested first, then the transfer
 * runs, and its reports are posted to the main thread through weak references to the session.
 * Pausing turns a running transfer into resume data in a file, from which a later transfer can
 * continue. The module name set on the session picks the files for pausing, reading resume data
 * and unpacking, so it has to be set before those calls and stay the same while a transfer runs.
 */
#include "download/engine/ModuleDownloadSession.h"

#include <filesystem>
#include <utility>

#include "api/NetworkService.h"
#include "api/NetworkServiceBooks.h"
#include "download/engine/DownloadChecks.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/BookFolder.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTask.h"

namespace parlivo {

namespace {

constexpr const char* kResumeSuffix = "_temp";
constexpr const char* kPackageSuffix = "_moduletemp.zip";

// Makes the books folder when it has gone meanwhile.
void writeModuleResumeFile(const std::optional<std::string>& path, const Data& resumeData) {
    // Empty data write nothing, so an older resume file stays as it was.
    if (path && !resumeData.empty() && bookfolder::booksFolder()) {
        Util_RecordOfKindsDownload::writeResumeDataFile(*path, resumeData);
    }
}

}  // namespace

ModuleDownloadSession::ModuleDownloadSession(std::string bookCode) : bookCode_(std::move(bookCode)) {}

// Pausing works even here, where weak references to the session have already expired, because the
// pause callback holds the path and the data but not the session.
ModuleDownloadSession::~ModuleDownloadSession() {
    if (downloadTask_ && downloadTask_->state() == HttpTask::State::Running) {
        pause();
    }
}

// Each name is checked before they are joined. Code "B1" and module "MODULE 2" with the suffix
// "_temp" give "B1_MODULE 2_temp" in the books folder.
std::optional<std::string> ModuleDownloadSession::moduleFile(const std::string& moduleName,
                                                             const char* suffix) const {
    if (!bookfolder::isSafePathComponent(bookCode_) || !bookfolder::isSafePathComponent(moduleName)) {
        return std::nullopt;
    }
    return bookfolder::pathInBooksFolder(bookCode_ + "_" + moduleName + suffix);
}

bool ModuleDownloadSession::canNameFiles() const {
    return moduleFile(downloadingModuleUnit_, kResumeSuffix).has_value();
}

bool ModuleDownloadSession::hasLeftoverPackage() const {
    const auto package = moduleFile(downloadingModuleUnit_, kPackageSuffix);
    // With the error code passed in, a path that cannot be examined counts as no package instead
    // of throwing.
    std::error_code failed;
    return package && std::filesystem::exists(*package, failed);
}

std::optional<Data> ModuleDownloadSession::readResumeData() const {
    const auto path = moduleFile(downloadingModuleUnit_, kResumeSuffix);
    return path ? downloadchecks::readableResumeData(*path) : std::nullopt;
}

void ModuleDownloadSession::clearResumeData(const std::string& moduleName) const {
    if (const auto path = moduleFile(moduleName, kResumeSuffix)) {
        Util_RecordOfKindsDownload::deleteResumeDataFile(*path);
    }
}

void ModuleDownloadSession::requestModuleResourceLocation(
    std::function<void(const std::string& location)> found, std::function<void()> failed) {
    NetworkServiceBooks::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
        bookCode_, downloadingModuleUnit_,
        weakCallback(weak_from_this(),
                     [this, found, failed](const std::optional<std::string>& location) {
                         if (!location || location->empty()) {
                             failed();
                             return;
                         }
                         // Stored before `found` runs, so the callback can already read it through
                         // moduleResourceLocation().
                         moduleResourceLocation_ = *location;
                         found(*location);
                     }),
        weakCallback(weak_from_this(), [failed](const HttpError&) { failed(); }));
}

bool ModuleDownloadSession::downloadResource(const std::string& location, const Data& resumeData,
                                             const std::string& moduleName, Transfer transfer) {
    // A refused resume restarts from the address of the transfer that failed, which is known
    // only once the call below has returned; failures come later, on the main loop.
    auto started = std::make_shared<std::weak_ptr<HttpTask>>();
    const std::weak_ptr<ModuleDownloadSession> weak = weak_from_this();
    downloadTask_ = NetworkServiceBooks::
        downLoadBookModuleUnitWithLocation_bookId_parameters_resumeData_progress_success_failure(
            location, bookCode_, Value(moduleName), resumeData,
            [weak, progress = std::move(transfer.progress)](const DownloadProgress& report) {
                asyncOnMain(weak, [progress, report] { progress(report); });
            },
            [weak, arrived = std::move(transfer.arrived)](const std::string&) { asyncOnMain(weak, arrived); },
            [weak, started, failed = std::move(transfer.failed)](const HttpError& error) {
                asyncOnMain(weak, [started, failed, error] {
                    // The callback refers to its task weakly, since a strong pointer could let the
                    // task keep itself alive through its own callback. If the task has gone by
                    // now, the address is empty.
                    const auto task = started->lock();
                    failed(error, task ? task->originalUrl() : "");
                });
            });
    *started = downloadTask_;
    return downloadTask_ != nullptr;
}

void ModuleDownloadSession::pause() {
    const auto path = moduleFile(downloadingModuleUnit_, kResumeSuffix);
    // Taken out of the member at once, so the data of one failure are used by one pause at most.
    Data failedResumeData = std::exchange(resumeDataDownload_, {});
    // A transfer that has ended has nothing more to give.
    if (!downloadTask_ || downloadTask_->state() != HttpTask::State::Running) {
        writeModuleResumeFile(path, failedResumeData);
        return;
    }
    // Written on the main thread whether or not the session is still there.
    NetworkService::sharedNetworkService()->serviceManager()->pauseDownload(
        downloadTask_, [path, failedResumeData](const Data& resumeData) {
            // Fresh resume data win; the data of the earlier failure are written only when the
            // transfer hands over none.
            DispatchQueue::main()->async([path, kept = resumeData.empty() ? failedResumeData : resumeData] {
                writeModuleResumeFile(path, kept);
            });
        });
}

void ModuleDownloadSession::cancel() {
    if (downloadTask_) {
        downloadTask_->cancel();
    }
}

void ModuleDownloadSession::unpackLeftoverPackage(std::function<void(UnpackResult result)> done) {
    if (isUnpackingLeftover_) {
        return;
    }
    const auto package = moduleFile(downloadingModuleUnit_, kPackageSuffix);
    const auto bookFolder = bookfolder::pathInBooksFolder(bookCode_);
    if (!package || !bookFolder) {
        // Posted instead of called directly, so `done` runs after this method has returned, as on
        // the normal path.
        asyncOnMain(weak_from_this(), [done] { done(UnpackResult::NotOpened); });
        return;
    }
    isUnpackingLeftover_ = true;
    PackageUnpacker::shared()->unpackModule(
        *package, *bookFolder, weakCallback(weak_from_this(), [this, package, done](UnpackResult result) {
            // The mark and the package are cleared before `done` runs, so the callback finds the
            // session ready for a new download of the module.
            isUnpackingLeftover_ = false;
            bookfolder::removeInBooksFolder(*package);
            done(result);
        }));
}

void ModuleDownloadSession::recordModulePresent(const std::string& bookId) const {
    // The rows go by the book id given here, while the files on disk are named by the book code.
    modulerows::insertDownloaded(bookId, downloadingModuleUnit_, Clock::currentTime());
}

}  // namespace parlivo
