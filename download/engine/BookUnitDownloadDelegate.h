#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace parlivo {

// What the earlier module download service reports about one module of a book (book id, book
// code, module name). Calls come on the download queue, never the main thread: a screen moves
// its view work there.
class BookUnitDownloadDelegate {
  public:
    virtual ~BookUnitDownloadDelegate() = default;

    // The package address arrived and its transfer has started.
    virtual void bookUnitUrlLocation_bookId_bookEid_unit(const std::string& url, const std::string& bookId,
                                                         const std::string& bookEid,
                                                         const std::string& unit) = 0;
    // No address: the request's error, or none (no usable address, or names that cannot name a
    // file).
    virtual void bookUnitGetUrlLocationFailed_bookEid_unit_response(
        const std::string& bookId, const std::string& bookEid, const std::string& unit,
        const std::optional<HttpError>& error) = 0;
    virtual void bookUnitProgressOfBook_bookEid_unit_downProgressObj(const std::string& bookId,
                                                                     const std::string& bookEid,
                                                                     const std::string& unit,
                                                                     const DownloadProgress& progress) = 0;
    // The download failed and its files are gone.
    virtual void bookUnitDownloadFailedOfBook_bookEid_unit_response(
        const std::string& bookId, const std::string& bookEid, const std::string& unit,
        const std::optional<HttpError>& error) = 0;
    // The module is unpacked into the book's folder and recorded.
    virtual void bookUnitCacheSuccessOfBook_bookEid_unit_response(const std::string& bookId,
                                                                  const std::string& bookEid,
                                                                  const std::string& unit,
                                                                  const std::string& response) = 0;
};

}  // namespace parlivo
