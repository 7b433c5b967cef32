#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"

namespace parlivo {

class HttpClient;

// The setting that holds where message files are uploaded: a multipart POST with the file as
// "file", answered by {"url": address of the stored file}.
inline constexpr const char* kImUploadUrlSetting = "im_upload_url";
inline constexpr const char* kImUploadUrlBuiltIn = "https://files.im.parlivo.invalid/upload";

using ImUploadCompletion = std::function<void(const std::string& url, const std::optional<ImError>& error)>;
using ImDownloadCompletion = std::function<void(const std::optional<ImError>& error)>;
// The share of the file moved so far, from 0 to 1.
using ImProgress = std::function<void(float progress)>;

class HttpTask;

// Uploads the files of outgoing messages and downloads those of received ones, over HTTP.
// Completions and progress run on the main thread. Offline (the service unreachable) every call
// answers kImErrorNotConnected without a transfer. A transfer is known by its local file:
// `cancelTask` with that path stops it, and the completion of a cancelled transfer never runs
// (the one who cancelled needs no answer); a cancelled download leaves no file behind.
class ImResourceService : public ImClientService {
  public:
    explicit ImResourceService(std::shared_ptr<ImServiceDoor> door);
    ~ImResourceService();

    void upload(const std::string& filepath, ImUploadCompletion completion);
    // Downloads the address into `filepath` (its folder made when missing). `progress` may be
    // none.
    void download(const std::string& url, const std::string& filepath, ImProgress progress,
                  ImDownloadCompletion completion);
    // Stops the running upload or download of the file; nothing when none runs.
    void cancelTask(const std::string& filepath);

    const CallLog& callLog() const { return callLog_; }

  private:
    HttpClient& http();
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    // Keeps the running transfer of `filepath` with the flag its completion reads.
    void track(const std::string& filepath, const std::shared_ptr<HttpTask>& task,
               const CancelFlag& cancelled);

    std::mutex mutex_;
    std::unique_ptr<HttpClient> http_;
    struct Running {
        std::shared_ptr<HttpTask> task;
        CancelFlag cancelled;
    };
    std::map<std::string, Running> running_;
    CallLog callLog_{"ImResourceService"};
};

}  // namespace parlivo
