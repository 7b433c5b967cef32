#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "books/list/BooksListView.h"
#include "books/list/BooksListViewDelegate.h"
#include "download/engine/DownloadBooksDelegate.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "foundation/BaseViewController.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/ui/ActionSheet.h"

namespace parlivo {

// The earlier "我的书架": the login user's shelf in the earlier grid with its add tile. From it
// the user opens a book on the device, goes to the catalogue, removes books from the shelf (and
// the device), and steers the whole-book downloads of the earlier service, keyed by book id,
// whose delegate it becomes each time it is shown.
//
// The service reports on its download queue; every report is handed to the main queue in
// arrival order and dropped there once the screen is gone.
class BookStoreMineController : public BaseViewController,
                                public BooksListViewDelegate,
                                public DownloadBooksDelegate,
                                public ui::ActionSheetDelegate {
  public:
    BookStoreMineController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<BooksListView>& viewBooksList() const { return viewBooksList_; }
    const std::vector<UserBookShelfOnLocal>& arrayBooksData() const { return arrayBooksData_; }

    const std::vector<UserBookShelfOnLocal>& loadBooksData();
    void gotoBookStore();
    void gotoDetailOfBook(const std::string& bookId);
    void gotoStudyAction(const UserBookShelfOnLocal& item);
    void insertBookDownloadInfo(const UserBookShelfOnLocal& item);

    // The grid's reports.
    void bookLocalAddAction() override;
    void booksInIndexIsSelect(std::int64_t index) override;
    void booksInIndexIsLongSelect(std::int64_t index) override;
    void booksDownloadStart_withEid(const std::string& bookId, const std::string& bookCode) override;
    void booksDownloadPause_bookUrlLocation(const std::string& bookId, const std::string& url) override;
    void booksDownloadResume_withBookCode(const std::string& bookId, const std::string& bookCode) override;

    // The service's reports (any queue).
    void requestTheBookLocationResult_withBookId(const std::string& url, const std::string& bookId) override;
    void requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfBook_progress_downProgressObj(const std::string& bookId, float progress,
                                                            const DownloadProgress& progressObj) override;
    void cacheSuccessOfBook_response(const std::string& bookId, const std::string& response) override;
    void downloadFailedOfBook_response(const std::string& bookId,
                                       const std::optional<HttpError>& error) override;

    void actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    void layoutView();
    // The item at `index`, none past the shelf.
    std::optional<UserBookShelfOnLocal> itemAt(std::int64_t index) const;
    // Asks, then removes the selected book by `remove` and shows the shelf read again.
    void confirmRemoval(const std::string& message,
                        void (*remove)(const std::string& bookId, std::int32_t bookStoreShareId,
                                       const std::function<void()>& finish));
    void showState(const std::string& bookId, std::uint64_t state);

    std::shared_ptr<NetWorkServiceOfDownload> downloadSerVice_;
    std::vector<UserBookShelfOnLocal> arrayBooksData_;
    std::shared_ptr<BooksListView> viewBooksList_;
    UserBookShelfOnLocal selectLocalBook_;
};

}  // namespace parlivo
