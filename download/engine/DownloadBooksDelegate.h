#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace parlivo {

// What the earlier whole-book download service reports, by book id. Calls come on the download
// queue, never the main thread: a screen moves its view work there. The last two are optional.
class DownloadBooksDelegate {
  public:
    virtual ~DownloadBooksDelegate() = default;

    // The package address arrived and its transfer has started.
    virtual void requestTheBookLocationResult_withBookId(const std::string& url,
                                                         const std::string& bookId) = 0;
    // No address: the request's error, or none (no usable address, or a book id that cannot
    // name a folder).
    virtual void requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                             const std::optional<HttpError>& error) = 0;
    // `progress` is completed / total, 0 for an unknown total.
    virtual void downloadTheProgressOfBook_progress_downProgressObj(const std::string& bookId, float progress,
                                                                    const DownloadProgress& progressObj) = 0;
    // The book is unpacked into its folder and recorded.
    virtual void cacheSuccessOfBook_response(const std::string& bookId, const std::string& response) = 0;

    virtual void downloadSuccessOfBook_response(const std::string&, const std::string&) {}
    // The download failed and its files are gone.
    virtual void downloadFailedOfBook_response(const std::string&, const std::optional<HttpError>&) {}
};

}  // namespace parlivo
