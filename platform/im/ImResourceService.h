#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"

namespace parlivo {

class HttpClient;
class ImLocalService;

// The setting that holds where message files are uploaded: a multipart POST with the file as
// "file", answered by {"url": address of the stored file}.
inline constexpr const char* kImUploadUrlSetting = "im_upload_url";
inline constexpr const char* kImUploadUrlBuiltIn = "https://files.im.parlivo.invalid/upload";

using ImUploadCompletion = std::function<void(const std::string& url, const std::optional<ImError>& error)>;
using ImDownloadCompletion = std::function<void(const std::optional<ImError>& error)>;

// Uploads the files of outgoing messages and downloads those of received ones, over HTTP.
// Completions run on the main thread. Offline (the service unreachable) every call answers
// kImErrorNotConnected without a transfer.
class ImResourceService {
  public:
    explicit ImResourceService(std::shared_ptr<ImLocalService> service);
    ~ImResourceService();

    void upload(const std::string& filepath, ImUploadCompletion completion);
    // Downloads the address into `filepath` (its folder made when missing).
    void download(const std::string& url, const std::string& filepath, ImDownloadCompletion completion);

    const CallLog& callLog() const { return callLog_; }

  private:
    HttpClient& http();

    const std::shared_ptr<ImLocalService> service_;
    std::mutex mutex_;
    std::unique_ptr<HttpClient> http_;
    CallLog callLog_{"ImResourceService"};
};

}  // namespace parlivo
