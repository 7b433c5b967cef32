#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "books/V3_BookOperationDelegate.h"
#include "books/V3_BookShelfView.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/engine/V3_BooksOfDownloadManagerDelegate.h"
#include "foundation/BaseViewController.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/ui/ActionSheet.h"

namespace parlivo {

struct Notification;

// "我的书架": the login user's shelf as a grid with an add tile. From it the user opens a book,
// goes to the catalogue, steers the whole-book downloads of shelf books and removes books from
// the shelf or the device. Creating it first merges the signed-out shelf into a signed-in
// user's.
//
// The download manager reports on its own queues; every report is handed to the main queue in
// arrival order and dropped there once the screen is gone.
class V3_BookShelfController : public BaseViewController,
                               public V3_BookOperationDelegate,
                               public V3_BooksOfDownloadManagerDelegate,
                               public ui::ActionSheetDelegate {
  public:
    V3_BookShelfController();
    ~V3_BookShelfController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<V3_BookShelfView>& view_bookShelf() const { return view_bookShelf_; }
    const std::vector<UserBookShelfOnLocal>& arrayBooksData() const { return arrayBooksData_; }

    const std::vector<UserBookShelfOnLocal>& loadBooksData();
    void gotoOnlineBookView();
    void gotoDetailOfBook(const std::string& bookId);
    void gotoStudyAction(const UserBookShelfOnLocal& item);
    void downloadWithCheckonlineStateAction(const std::function<void()>& action);
    void insertBookDownloadInfo(const UserBookShelfOnLocal& item);

    // The view's reports.
    void booksOfLocalAddOperation() override;
    void booksInIndexIsSelect(std::int64_t index) override;
    void booksInIndexIsLongSelect(std::int64_t index) override;
    void startDownloadTaskWithBookEid(const std::string& eid) override;
    void resumeDownloadTaskWithBookEid(const std::string& eid) override;
    void pauseDownloadTaskWithBookEid_downloadData_totalData(const std::string& eid,
                                                             std::int64_t downloadData,
                                                             std::int64_t totalData) override;
    void reDownloadTheDownloadFailedBookEid(const std::string& eid) override;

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

    void actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    void setUpViews();
    // Claims the manager and shows the shelf read afresh.
    void resumeDownloadTaskWhenWillActive();
    void cancelResumeDataWithIdententiy(const Notification& notification);
    // Asks, then has the manager delete the unfinished download of `selectLocalBook_`, which the
    // long press has just chosen; its report reloads the shelf. The press's index goes unused.
    void deleteTheDownloadTask(std::int64_t index);
    void startBook(const std::string& eid, bool afterFailure);
    void pauseBook(const std::string& eid);
    // Asks, then removes the selected book by `remove` and drops it from the shown list.
    void confirmRemoval(const std::string& message,
                        void (*remove)(const std::string& eid, const std::function<void()>& finish));
    void showState(const std::string& eid, std::uint64_t state);

    std::shared_ptr<V3_BooksOfDownloadManager> managerOfDownload_;
    std::shared_ptr<V3_BookShelfView> view_bookShelf_;
    std::vector<UserBookShelfOnLocal> arrayBooksData_;
    UserBookShelfOnLocal selectLocalBook_;
};

}  // namespace parlivo
