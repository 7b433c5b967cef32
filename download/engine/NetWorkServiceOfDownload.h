#pragma once

#include <memory>
#include <string>

#include "api/NetworkService.h"

namespace parlivo {

// The earlier whole-book download service, keyed by book id. The application reaches only its
// pause-all, which it calls before the current manager's whenever downloads are to stop.
class NetWorkServiceOfDownload : public NetworkService {
  public:
    static std::shared_ptr<NetWorkServiceOfDownload> sharedNetworkServiceOfDownload();

    NetWorkServiceOfDownload();

    // The service's own client for package transfers.
    std::shared_ptr<HttpClient> serviceDownloadManager() const;
    void setServiceDownloadManager(std::shared_ptr<HttpClient> client);

    // With no transfer running, every book row becomes 6 (or is deleted when the book's folder
    // exists); otherwise the first row whose transfer runs is paused into 6 with its resume
    // data kept, and the pass ends there.
    void pauseAllDownlaodProgress();

    // Every download row of the book, whoever's.
    void downloadDoneWithBook(const std::string& bookId);
    void updateDownloadBookState_state(const std::string& bookId, std::int64_t state);
    // State 5 on the book's rows, then the transfer is cancelled and its resume data written to
    // the book's resume file.
    void pauseDownloadTask_withBookId(const std::shared_ptr<HttpTask>& task, const std::string& bookId);
    // The running transfer created with this address, or none.
    std::shared_ptr<HttpTask> downloadTaskOfTheBook_withUrlLoaction(const std::string& bookId,
                                                                    const std::string& url) const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<HttpClient> serviceDownloadManager_;
};

}  // namespace parlivo
