#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/UserBookShelfOnLocal.h"

namespace parlivo {

class ModelBookInfoDetail;
class ModelBookStoreUser;

// The shelf logic of the whole system: class operations only, no state. The login user is the
// one held by ConfigGlobal (user 0 while nobody is signed in). The book's folder here is
// books/<book id>, the earlier download service's layout; the current engine answers for
// books/<book code> (Util_RecordOfKindsDownload).
class UtilBooksOnLocal {
  public:
    // The login user's shelf, newest reading first (items read at the same time keep their
    // shelf-row order).
    static std::vector<UserBookShelfOnLocal> localBookshelf();
    // That user's shelf rows joined with the device book rows, in shelf-row order.
    static std::vector<UserBookShelfOnLocal> localBookshelfOfUser(std::int32_t userId);
    static void checkIsInUserShelfWhenStudy_withBookCode(const std::string& bookId,
                                                         const std::string& bookCode);
    // The device book row and the login user's shelf row of a book whose download starts.
    static void saveBookInfoToLocal(const ModelBookInfoDetail& detail);
    static void insertLocalBookInfo(const ModelBookInfoDetail& detail);
    static void insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(const std::string& bookId,
                                                                           const std::string& bookCode,
                                                                           std::int32_t lastReadPage,
                                                                           double lastReadTime);

    // Reading position of the login user's shelf rows of a book. A page below 0 and a time
    // below 1.0 are "not known" and leave the stored value.
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime(const std::string& bookId,
                                                                          double lastReadTime);
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage(const std::string& bookId,
                                                                          std::int32_t lastReadPage);
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(
        const std::string& bookId, std::int32_t lastReadPage, double lastReadTime);
    static void updatedBookOfUserInfoWithBookId_lastReadPage_lastReadTime(const std::string& bookId,
                                                                          std::int32_t lastReadPage,
                                                                          double lastReadTime);
    static void updateBookStoreUser_lastReadPage_lastReadTime(const ModelBookStoreUser& row,
                                                              std::int32_t lastReadPage, double lastReadTime);

    // The callback is required and runs once, after the rows and files; the number is not used.
    static void bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView(
        const std::string& bookId, std::int32_t bookStoreShareId, const std::function<void()>& finish);
    static void bookOfUserDeleteFromShelfAndLocal_withBookStoreShareId_finishRefreshView(
        const std::string& bookId, std::int32_t bookStoreShareId, const std::function<void()>& finish);

    // books/<book id> and the earlier service's resume file books/book_<id>_temp; empty when
    // the books folder cannot be made or the id cannot name a file there.
    static std::string bookDirectoryOfLocalWithBookId(const std::string& bookId);
    static std::string bookCacheDirectoryOfLocalWithBookId(const std::string& bookId);
    static bool bookIsHasInLocal(const std::string& bookId);
    // Whether the login user has a download row of the earlier service for the book.
    static bool isDownloadStateOfBook(const std::string& bookId);
    static BookPackageState stateOfBookInLocal(const std::string& bookId);
    static bool bookIsDeleteFromLocal(const std::string& bookId);
    static ShelfBookCheck bookOfUserState(const std::string& bookId);
    // Removes a file or folder inside the books folder; errors are ignored.
    static void bookDeleteLocalFile(const std::string& path);
    // Logs and deletes the module-on-the-device rows of the book.
    static void localBookHasRecordDelete(const std::string& bookId);

    // Log rows of finished downloads and deleted modules.
    static void insertBookStoreUnitDownloadWithId_unitName_downloadTime(const std::string& bookId,
                                                                        const std::string& unitName,
                                                                        double downloadTime);
    static void insertBookStoreDownloadRecordWithId_moduleName_downloadTime(const std::string& bookId,
                                                                            const std::string& moduleName,
                                                                            double downloadTime);
    static void insertBookOnLocalRecordWithId_moduleName_downloadTime(const std::string& bookId,
                                                                      const std::string& moduleName,
                                                                      double downloadTime);
    static void insertBookDelete_module_time(const std::string& bookId, const std::string& moduleName,
                                             double time);
};

}  // namespace parlivo
