#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "books/BookDetailPanelScreen.h"
#include "books/BookInfoView2.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/engine/V3_BooksOfDownloadManagerDelegate.h"
#include "library/ModelBookInfoDetail.h"

namespace parlivo {

// "书本详情": one book of the catalogue, with a button that downloads the whole book or, once
// its package is on the device, opens it for study, and a ring over the cover while it
// downloads. Opened with a detail holding only the code (from the catalogue) or only the id
// (from the bookshelf); the full detail is fetched each time the screen is shown.
//
// The download manager reports on its own queues; every report is handed to the main queue in
// arrival order and dropped there once the screen is gone. Reports of another book are ignored.
class V3_BookDetailController : public BookDetailPanelScreen, public V3_BooksOfDownloadManagerDelegate {
  public:
    std::uint64_t typeOfDownload() const { return typeOfDownload_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void actionOfDownload(std::uint64_t kind);
    // Runs the action on Wi-Fi, after a confirmation on mobile data, never without a network.
    void onlineStateChangedAction(const std::function<void()>& action);
    void requestDownloadUrl();
    void saveDownloadInfoIntoDataBase();
    void gotoStudyView();
    void gotoMineBooksView();

    // The panel's requests.
    void downLoadTheBook() override;
    void studyTheBook() override;
    void onlyDownloadTheBook() override;
    void reDownloadTheBookWhenDownloadFailed() override;
    void pauseThedownloadTaskWithCompele_total(std::int64_t complete, std::int64_t total) override;
    void resumeThedownloadTask() override;

    // The manager's reports (any queue).
    void requestTheBookLocationResult_withIdentity(const std::string& url,
                                                   const std::string& identity) override;
    void requestTheBookLocationResultFailed_response(const std::string& identity,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                      const DownloadProgress& progress) override;
    void cacheSuccessOfTheTask_response(const std::string& identity,
                                        const std::optional<std::string>& response) override;
    void cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) override;
    void deleteTaskOfCache(const std::string& identity) override;
    void downloadFailedOfTheTask_response(const std::string& identity,
                                          const std::optional<HttpError>& error) override;
    void reDownloadWithNoNeedToRequest(const std::string& identity) override;

  private:
    // Claims the manager, reloads the detail and redraws the panel: on every appearance and
    // after the downloads were resumed.
    void huifuAllDownload();
    // The observer of the resume pass's "becomeUpdateAllDownload".
    void wifiIsChangedAction();
    // Starts (or, after a failure, restarts) the whole book unless its folder is there.
    void startDownload(bool afterFailure);
    std::string identity() const;
    // Runs `work` on the main queue, after the reports before it, while the screen lives and
    // only when `identity` names this screen's book.
    void onMainForBook(const std::string& identity, std::function<void()> work);
    // The tip for a pause or resume the manager refused, as its failure callback.
    std::function<void()> refusalTip();

    std::shared_ptr<V3_BooksOfDownloadManager> managerOfDownload_;
    std::uint64_t typeOfDownload_ = 0;
};

}  // namespace parlivo
