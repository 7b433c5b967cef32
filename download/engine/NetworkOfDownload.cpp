/*
 * Runs package transfers on an HTTP client and turns a finished temporary file into an unpacked
 * folder. Starts go through startTransfer to the client; pauses look up their task by address or
 * by identity and meet in pauseTask. The file steps form a second chain that callers enter
 * themselves: the finished file is first moved to the package path, then unpacked from there. The
 * identity map is guarded by mutex_, while the client's list of running downloads decides whether
 * a transfer still counts as running.
 */
#include "download/engine/NetworkOfDownload.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/RunWhenOnline.h"
#include "library/BookFolder.h"
#include "library/BookPackageInstaller.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

constexpr double kDownloadRequestTimeoutSeconds = 10;

std::shared_ptr<HttpClient> makeTransferClient() {
    HttpClientConfiguration configuration;
    configuration.timeoutSeconds = kDownloadRequestTimeoutSeconds;
    auto client = std::make_shared<HttpClient>(configuration);
    // The package host answers with the package itself; a redirect is never followed.
    client->setOnRedirect([](const HttpTask&, const HttpResponse&) { return false; });
    return client;
}

// The literal text "null" is refused like a blank path, so the copy step gives up before it
// touches the disk.
bool isUsablePath(const std::string& path) {
    return path != "null" && !text::isBlank(path);
}

}  // namespace

std::shared_ptr<NetworkOfDownload> NetworkOfDownload::sharedDownloadNetworkService() {
    return SingleInstance<NetworkOfDownload>::get();
}

// Each instance makes its own client and keeps its own identity map, so a transfer has to be
// paused through the instance that started it.
NetworkOfDownload::NetworkOfDownload() : serviceManagerOfDownLoad_(makeTransferClient()) {}

int NetworkOfDownload::onlineState() const {
    return ReachabilityMonitor::shared().status();
}

// An unknown state (-1) counts as offline here, the same as 0.
bool NetworkOfDownload::isOnline() const {
    const int state = onlineState();
    return state == ReachabilityMonitor::kReachableViaWWAN || state == ReachabilityMonitor::kReachableViaWiFi;
}

void NetworkOfDownload::showUserCloseTheConnection() {
    showNoConnectionAlert();
}

void NetworkOfDownload::showUseViaWWANAlertWithCancel_withCertainUse(Done cancel, Done certain) {
    askToUseMobileData(std::move(cancel), std::move(certain));
}

// The state is read once, so both tests judge the same value. An unknown state matches neither
// branch and runs none of the three callbacks; a caller cannot rely on one of them to finish its
// own work.
void NetworkOfDownload::downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain, Done cancel, Done wifi) {
    const int state = onlineState();
    if (state == ReachabilityMonitor::kReachableViaWiFi) {
        if (wifi) {
            wifi();
        }
    } else if (state == ReachabilityMonitor::kReachableViaWWAN) {
        showUseViaWWANAlertWithCancel_withCertainUse(std::move(cancel), std::move(certain));
    }
}

void NetworkOfDownload::
    downLoadBookWithLocation_zipPath_unZipPath_withIdentity_parameters_resumeData_progress_success_failure(
        const std::string& url, const std::string&, const std::string&, const std::string& identity,
        const Value&, const Data& resumeData, Progress progress, Finished success, Failed failure) {
    // This compares addresses, not identities: a transfer of the same download that runs under
    // another address does not stop the start. Callers that need one transfer per identity must
    // check runningTransferOf first.
    if (downloadTaskWithUrlLoaction(url)) {
        return;
    }
    const auto task = startTransfer(
        url,
        [progress = std::move(progress)](const DownloadProgress& report) {
            // A total below the bytes received is not usable: 0 with 4096 received is dropped,
            // 8192 with 4096 passes. A report of 0 out of 0 also passes, so a receiver that
            // divides by the total must expect zero.
            if (progress && report.totalUnitCount >= report.completedUnitCount) {
                progress(report);
            }
        },
        [success = std::move(success)](const std::string& path, const std::shared_ptr<HttpTask>&) {
            if (success) {
                success(path);
            }
        },
        [failure = std::move(failure)](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            if (failure) {
                failure(error.resumeData, error);
            }
        },
        resumeData);
    // The entry is written after the task is created, so an early callback cannot count on finding
    // it yet. A later start with the same identity replaces it. The map holds weak pointers and
    // does not keep a finished task alive.
    if (task && !identity.empty()) {
        std::lock_guard lock(mutex_);
        transfersByIdentity_[identity] = task;
    }
}

// No check for a running transfer of the address and no identity entry here: such a transfer can
// be found by its address only. The finished file is handed over through cachePath.
void NetworkOfDownload::downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
    const std::string& url, const Value&, const Value&, ProgressBlock progress, CachePath cachePath, Success,
    Failure failure, const Data& resumeData) {
    startTransfer(url, std::move(progress), std::move(cachePath), std::move(failure), resumeData);
}

std::shared_ptr<HttpTask> NetworkOfDownload::startTransfer(const std::string& url, ProgressBlock progress,
                                                           CachePath cachePath, Failure failure,
                                                           const Data& resumeData) {
    // Resume data alone are enough to start, even with an empty address. With neither, no callback
    // runs, the failure included.
    if (resumeData.empty() && url.empty()) {
        return nullptr;
    }
    return downloadOnClient(*serviceManagerOfDownLoad_, url, std::move(progress), std::move(cachePath),
                            std::move(failure), resumeData);
}

std::shared_ptr<HttpTask> NetworkOfDownload::downloadTaskWithUrlLoaction(const std::string& url) const {
    for (const auto& task : serviceManagerOfDownLoad_->runningDownloads()) {
        if (task->originalUrl() == url) {
            return task;
        }
    }
    return nullptr;
}

// Works in two steps: the map gives the task last started for the identity, then the client's list
// confirms it is still running. A finished task that something else keeps alive still locks, but
// is missing from that list and yields none. The mutex is released before the client is asked.
std::shared_ptr<HttpTask> NetworkOfDownload::runningTransferOf(const std::string& identity) const {
    std::shared_ptr<HttpTask> task;
    {
        std::lock_guard lock(mutex_);
        const auto found = transfersByIdentity_.find(identity);
        if (found != transfersByIdentity_.end()) {
            task = found->second.lock();
        }
    }
    for (const auto& running : serviceManagerOfDownLoad_->runningDownloads()) {
        if (running == task) {
            return task;
        }
    }
    return nullptr;
}

void NetworkOfDownload::pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause(
    const std::string& url, const std::string& cachePath, Done success, Done) {
    // An empty address is not looked up and counts as no transfer, so success still runs.
    pauseTask(url.empty() ? nullptr : downloadTaskWithUrlLoaction(url), cachePath, std::move(success));
}

void NetworkOfDownload::pauseTransferOf(const std::string& identity, const std::string& cachePath,
                                        Done success) {
    pauseTask(runningTransferOf(identity), cachePath, std::move(success));
}

void NetworkOfDownload::pauseTask(const std::shared_ptr<HttpTask>& task, const std::string& cachePath,
                                  Done success) {
    // Nothing to stop counts as paused. Success then runs on the calling thread before this
    // returns, so the caller must not hold a lock that success takes.
    if (!task) {
        if (success) {
            success();
        }
        return;
    }
    serviceManagerOfDownLoad_->pauseDownload(
        task, [cachePath, success = std::move(success)](const Data& resumeData) {
            // Written before success runs, so that a caller resuming from its callback reads the
            // data of this pause and not older ones.
            Util_RecordOfKindsDownload::writeResumeDataFile(cachePath, resumeData);
            if (success) {
                success();
            }
        });
}

bool NetworkOfDownload::downloadEndToZip_zipPath(const std::string& temporaryPath,
                                                 const std::string& zipPath) {
    if (!isUsablePath(temporaryPath) || !bookfolder::booksFolder() || zipPath.empty()) {
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be examined gives false and is
    // treated as missing.
    if (!fs::exists(temporaryPath, error)) {
        return false;
    }
    // The result of this removal is not kept, as the move below overwrites the error. If the move
    // fails, the earlier package may already be gone.
    fs::remove(zipPath, error);
    // The client's finished file goes away once this returns: taking it over spares copying
    // the whole package.
    error = fileio::moveFileReplacing(temporaryPath, zipPath);
    if (error) {
        spdlog::warn("cannot copy the package to {}: {}", zipPath, error.message());
    }
    return !error;
}

void NetworkOfDownload::downloadEndToUnZip_zipPath_unZipPath_withSuccessUnZip_isFailUnZip(
    const std::string& temporaryPath, const std::string& zipPath, const std::string& unZipPath,
    Unpacked success, Unpacked failure) {
    // Both old results must go first. A folder left from an earlier unpacking would make the
    // resume step below report success at once, with the new package never unpacked. This comes
    // before the temporary file is checked, so a failed copy does not bring the old folder back.
    bookfolder::removeInBooksFolder(zipPath);
    bookfolder::removeInBooksFolder(unZipPath);
    // The move is finished before this method returns, as the temporary file does not outlast the
    // client's callback; only the unpacking is left to another queue.
    if (!downloadEndToZip_zipPath(temporaryPath, zipPath)) {
        if (failure) {
            failure(std::string(kUnpackFailedMessage));
        }
        return;
    }
    downloadResumeZipPath_unZipPath_withSuccessUnZip_isFailUnZip(zipPath, unZipPath, std::move(success),
                                                                 std::move(failure));
}

void NetworkOfDownload::downloadResumeZipPath_unZipPath_withSuccessUnZip_isFailUnZip(
    const std::string& zipPath, const std::string& unZipPath, Unpacked success, Unpacked failure) {
    // The folder is tested before the package, so a finished book succeeds even when its package
    // has been deleted. The empty message tells this case from a real unpacking, which sends
    // kUnpackedMessage. Both early ends call back on the calling thread.
    if (Resource_RecordOfKindsDownload::pathIsExistInLocal(unZipPath)) {
        if (success) {
            success(std::nullopt);
        }
        return;
    }
    if (!Resource_RecordOfKindsDownload::pathIsExistInLocal(zipPath)) {
        if (failure) {
            failure(std::nullopt);
        }
        return;
    }
    // The paths are copied and the callbacks moved into the block, as it outlives this call; it
    // does not capture this. The folder test above is not repeated here, so callers should keep to
    // one unpacking per folder at a time.
    DispatchQueue::global(DispatchQueue::Priority::High)
        ->async([zipPath, unZipPath, success = std::move(success), failure = std::move(failure)] {
            if (BookPackageInstaller::unpackBook(zipPath, unZipPath)) {
                if (success) {
                    success(std::string(kUnpackedMessage));
                }
            } else if (failure) {
                failure(std::string(kUnpackFailedMessage));
            }
        });
}

}  // namespace parlivo
