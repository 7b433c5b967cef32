#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "api/NetworkService.h"

namespace parlivo {

// The transport of the download managers: one HTTP client of its own for every package
// transfer, the network state and its two alerts, and the file steps after a transfer (copy
// to the package path, unpacking into the unpack folder). It knows nothing of download rows;
// callers pass paths and callbacks, and an identity only names the transfer started for it.
//
// Threads: progress and the finished file arrive on the client's transfer queue (the
// finished-file callback must copy the file before it returns), failures on the main thread,
// unpacking results on the high-priority global queue.
class NetworkOfDownload : public NetworkService {
  public:
    using Progress = std::function<void(const DownloadProgress& progress)>;
    using Finished = std::function<void(const std::string& temporaryPath)>;
    // Every end of a transfer with an error, once, with its resume data (empty for none).
    using Failed = std::function<void(const Data& resumeData, const HttpError& error)>;
    using Done = std::function<void()>;
    using Unpacked = std::function<void(const std::optional<std::string>& message)>;

    static constexpr const char* kUnpackedMessage = "下载并解压完成";
    static constexpr const char* kUnpackFailedMessage = "下载并解压失败";

    static std::shared_ptr<NetworkOfDownload> sharedDownloadNetworkService();

    NetworkOfDownload();

    std::shared_ptr<HttpClient> serviceManagerOfDownLoad() const { return serviceManagerOfDownLoad_; }

    // -1 unknown, 0 none, 1 mobile data, 2 Wi-Fi.
    int onlineState() const;
    bool isOnline() const;
    void showUserCloseTheConnection();
    // "取消" runs `cancel`, "确认下载" runs `certain`.
    void showUseViaWWANAlertWithCancel_withCertainUse(Done cancel, Done certain);
    // Wi-Fi runs `wifi`; mobile data asks first, as showUseViaWWANAlertWithCancel_withCertainUse;
    // no network runs nothing.
    void downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain, Done cancel, Done wifi);

    // Starts a transfer of the address, or from the resume data when there are some; nothing
    // (and no callback ever) when a transfer of that address is already running. Progress
    // reports of an unknown total are dropped. The transfer is known by the identity from then
    // on (runningTransferOf); the paths and parameters take no part.
    void
    downLoadBookWithLocation_zipPath_unZipPath_withIdentity_parameters_resumeData_progress_success_failure(
        const std::string& url, const std::string& zipPath, const std::string& unZipPath,
        const std::string& identity, const Value& parameters, const Data& resumeData, Progress progress,
        Finished success, Failed failure);
    // The general transfer on the transport's own client; every error reaches the failure.
    void downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
        const std::string& url, const Value& userInfo, const Value& parameters, ProgressBlock progress,
        CachePath cachePath, Success success, Failure failure, const Data& resumeData) override;

    // The running transfer created with exactly this address, or none.
    std::shared_ptr<HttpTask> downloadTaskWithUrlLoaction(const std::string& url) const;
    // Stops the transfer of that address keeping its resume data, which go to `cachePath`
    // (replacing any file there; not written for an empty path); then, on the transfer queue,
    // runs `success`. With no transfer of that address, `success` runs at once. `fail` is
    // never run.
    void pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause(const std::string& url,
                                                                     const std::string& cachePath,
                                                                     Done success, Done fail);
    // The running transfer last started for the download of this identity, or none. A
    // transfer continued from resume data loads the address they were written for, which
    // need not be the download's address any more: the identity finds it all the same.
    std::shared_ptr<HttpTask> runningTransferOf(const std::string& identity) const;
    // As pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause, for the transfer of the
    // download of this identity.
    void pauseTransferOf(const std::string& identity, const std::string& cachePath, Done success);

    // Puts the finished file at the package path (moved, as the client removes it afterwards;
    // copied across file systems); false when there is no file or the books folder cannot be
    // made.
    bool downloadEndToZip_zipPath(const std::string& temporaryPath, const std::string& zipPath);
    // Copies and unpacks in one step.
    void downloadEndToUnZip_zipPath_unZipPath_withSuccessUnZip_isFailUnZip(const std::string& temporaryPath,
                                                                           const std::string& zipPath,
                                                                           const std::string& unZipPath,
                                                                           Unpacked success,
                                                                           Unpacked failure);
    // Unpacks the package at the package path on the high-priority global queue: the folder
    // is replaced whole, and exactly one of the callbacks runs. An unpack folder that exists
    // already is a success at once (nothing unpacked, the package left); neither the folder
    // nor the package: a failure at once.
    void downloadResumeZipPath_unZipPath_withSuccessUnZip_isFailUnZip(const std::string& zipPath,
                                                                      const std::string& unZipPath,
                                                                      Unpacked success, Unpacked failure);

  private:
    // The general transfer's task on the transport's own client; none with neither an address
    // nor resume data.
    std::shared_ptr<HttpTask> startTransfer(const std::string& url, ProgressBlock progress,
                                            CachePath cachePath, Failure failure, const Data& resumeData);
    void pauseTask(const std::shared_ptr<HttpTask>& task, const std::string& cachePath, Done success);

    std::shared_ptr<HttpClient> serviceManagerOfDownLoad_;
    mutable std::mutex mutex_;
    std::map<std::string, std::weak_ptr<HttpTask>> transfersByIdentity_;
};

}  // namespace parlivo
