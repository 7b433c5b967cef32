#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace parlivo {

// What the whole-book download manager reports, to the screen that shows book downloads.
// Calls come on the manager's download queue, never the main thread: the screen moves its
// view work there. The last four are optional (they do nothing unless overridden).
class V3_BooksOfDownloadManagerDelegate {
  public:
    virtual ~V3_BooksOfDownloadManagerDelegate() = default;

    // The package address arrived and its transfer has started.
    virtual void requestTheBookLocationResult_withIdentity(const std::string& url,
                                                           const std::string& identity) = 0;
    // No address: the request's error, or none (no address in the answer, or a refused code).
    virtual void requestTheBookLocationResultFailed_response(const std::string& identity,
                                                             const std::optional<HttpError>& error) = 0;
    virtual void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                              const DownloadProgress& progress) = 0;
    // The book is unpacked into its folder and recorded.
    virtual void cacheSuccessOfTheTask_response(const std::string& identity,
                                                const std::optional<std::string>& response) = 0;
    // The unfinished data were thrown away.
    virtual void cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) = 0;
    // The download and the book's package were deleted.
    virtual void deleteTaskOfCache(const std::string& identity) = 0;

    virtual void downloadFailedOfTheTask_response(const std::string&, const std::optional<HttpError>&) {}
    virtual void reDownloadWithNoNeedToRequest(const std::string&) {}
    virtual void cancelResumeDataWithWWan() {}
    virtual void certainResumeDataWithIdentity(const std::string&) {}
};

}  // namespace parlivo
