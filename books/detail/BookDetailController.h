#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "books/BookDetailPanelScreen.h"
#include "books/BookInfoView2.h"
#include "download/engine/DownloadBooksDelegate.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "library/ModelBookInfoDetail.h"

namespace parlivo {

// The earlier "书本详情" over the current detail panel: the whole book is downloaded by the
// earlier service, keyed by book id. Opened with a detail holding only the id (the earlier
// shelf) or only the code (the earlier catalogue); the full detail is fetched each time the
// screen is shown.
//
// The service reports on its download queue; every report is handed to the main queue in
// arrival order and dropped there once the screen is gone. Reports of another book are ignored.
class BookDetailController : public BookDetailPanelScreen, public DownloadBooksDelegate {
  public:
    std::uint64_t typeOfDownload() const { return typeOfDownload_; }
    const std::string& bookDownloadLocation() const { return bookDownloadLocation_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void actionOfDownload(std::uint64_t kind);
    void requestDownloadUrl();
    void saveDownloadInfoIntoDataBase();
    void gotoStudyView();
    void gotoMineBooksView();
    void pauseThedownloadTask();

    // The panel's requests.
    void studyTheBook() override;
    void downLoadTheBook() override;
    void onlyDownloadTheBook() override;
    void pauseThedownloadTaskWithCompele_total(std::int64_t complete, std::int64_t total) override;
    void resumeThedownloadTask() override;

    // The service's reports (any queue).
    void requestTheBookLocationResult_withBookId(const std::string& url, const std::string& bookId) override;
    void requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfBook_progress_downProgressObj(const std::string& bookId, float progress,
                                                            const DownloadProgress& progressObj) override;
    void cacheSuccessOfBook_response(const std::string& bookId, const std::string& response) override;
    void downloadFailedOfBook_response(const std::string& bookId,
                                       const std::optional<HttpError>& error) override;

  private:
    // Claims the service, reloads the detail and redraws the panel: on every appearance and
    // after the downloads were resumed.
    void downloadLoadDetailUnWIFIcertain();
    // Runs `work` on the main queue, after the reports before it, while the screen lives and
    // only when `bookId` names this screen's book.
    void onMainForBook(const std::string& bookId, std::function<void()> work);
    // What a pause or resume the service refused shows, as its failure callback.
    std::function<void()> refusal();

    std::shared_ptr<NetWorkServiceOfDownload> downloadOfNetWorkService_;
    std::uint64_t typeOfDownload_ = 0;
    std::string bookDownloadLocation_;
};

}  // namespace parlivo
