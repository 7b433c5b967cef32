/*
 * Keeps the shelf rows of each user and the device rows shared by all users in step with the book
 * folders on disk. Starting a download writes both kinds of row, reading updates the page and time
 * on the shelf row, and the shelf query joins the two and adds a state taken from the folder and
 * the running downloads. Removing a book drops shelf rows, and on request also the folder and the
 * module rows, while the device row stays with an empty path. The login user is asked for afresh
 * where it is needed, so a change of user between two calls changes which rows are touched.
 */
#include "library/UtilBooksOnLocal.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "foundation/ConfigGlobal.h"
#include "foundation/store/DatabaseManager.h"
#include "library/BookFolder.h"
#include "library/ModelBookDeleteRecord.h"
#include "library/ModelBookInfoDetail.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UserDownloadRunningRecord.h"
#include "platform/core/Clock.h"
#include "platform/db/SqliteQueue.h"

namespace parlivo {

namespace {

// The result is a list, so duplicate rows of one user and book are handled together, and an empty
// list means the book is not on the login user's shelf.
ModelBookStoreUser::Records loginUserShelfRowsOfBook(const std::string& bookId) {
    return ModelBookStoreUser::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId}});
}

void storePageIfKnown(const ModelBookStoreUser& row, std::int32_t lastReadPage) {
    // Page 0 is a real page: a row at page 12 stays there when given -1 but goes to 0 when given
    // 0. An equal page causes no write.
    if (lastReadPage >= 0 && lastReadPage != row.lastReadPage()) {
        row.updateByProperty_propertyValue("lastReadPage", lastReadPage);
    }
}

bool exists(const std::string& path) {
    return Resource_RecordOfKindsDownload::pathIsExistInLocal(path);
}

// Each shelf row of a user with each device row of its book, in the order of the shelf rows,
// and whether the login user has a download of the book recorded.
constexpr const char* kShelfQuery =
    "SELECT s.bookId, s.bookCode, s.bookName, s.bookCachePath, s.bookCover, s.bookUnits, "
    "s.timeStampDownload, u.userId, u.lastReadTime, u.lastReadPage, "
    "EXISTS (SELECT 1 FROM UserDownloadRunningRecord r WHERE r.userId = ? AND r.bookId = s.bookId) "
    "AS isDownloading "
    "FROM ModelBookStoreUser u JOIN ModelBookStoreShare s ON s.bookId = u.bookId "
    "WHERE u.userId = ? ORDER BY u.id, s.id";

// Works row by row, so duplicates go as well, and a book that is not on the shelf is simply no
// work.
void deleteShelfRows(std::int32_t userId, const std::string& bookId) {
    for (const auto& row :
         ModelBookStoreUser::selectByPropertyMaps({{"userId", userId}, {"bookId", bookId}})) {
        row->delete_();
    }
}

}  // namespace

std::vector<UserBookShelfOnLocal> UtilBooksOnLocal::localBookshelf() {
    auto shelf = localBookshelfOfUser(ConfigGlobal::loginUserId());
    // The rows arrive in shelf-row order, and only a stable sort keeps that order for equal times.
    // Times 30, 50, 30 come out as 50 and then the two 30s as they stood.
    std::stable_sort(shelf.begin(), shelf.end(),
                     [](const UserBookShelfOnLocal& a, const UserBookShelfOnLocal& b) {
                         return a.lastReadTime > b.lastReadTime;
                     });
    return shelf;
}

std::vector<UserBookShelfOnLocal> UtilBooksOnLocal::localBookshelfOfUser(std::int32_t userId) {
    std::vector<UserBookShelfOnLocal> shelf;
    const auto queue =
        DatabaseManager::sharedInstance()->getDBQueueWithClass(ModelBookStoreUser::staticClass());
    // Without a database the caller gets an empty shelf, the same answer as for a user without
    // books.
    if (!queue) {
        return shelf;
    }
    queue->inDatabase([&](SqliteDatabase& db) {
        // The values fill the placeholders by position: first the login user for the download
        // check, then the user whose shelf is read. Swapped, the query would still run but return
        // the wrong shelf whenever the two differ.
        auto rows = db.executeQuery(kShelfQuery, std::vector<Value>{ConfigGlobal::loginUserId(), userId});
        if (!rows.isValid()) {
            spdlog::warn("the shelf query failed: {}", db.lastErrorMessage());
            // Leaves only this block; the method then returns the still empty shelf.
            return;
        }
        while (rows.next()) {
            // Columns are read by name, so a name changed in kShelfQuery, the isDownloading alias
            // included, must be changed here too.
            UserBookShelfOnLocal item;
            item.bookId = rows.stringForColumn("bookId");
            item.bookCode = rows.stringForColumn("bookCode");
            item.bookName = rows.stringForColumn("bookName");
            item.bookCachePath = rows.stringForColumn("bookCachePath");
            item.bookCover = rows.stringForColumn("bookCover");
            item.bookUnits = rows.stringForColumn("bookUnits");
            item.timeStampDownload = rows.doubleForColumn("timeStampDownload");
            item.userId = rows.intForColumn("userId");
            item.lastReadPage = rows.intForColumn("lastReadPage");
            item.lastReadTime = rows.doubleForColumn("lastReadTime");
            // As stateOfBookInLocal answers, with the download rows read by the query.
            item.bookState = bookIsHasInLocal(item.bookId)         ? BookPackageStatePresent
                             : rows.boolForColumn("isDownloading") ? BookPackageStateDownloading
                                                                   : BookPackageStateMissing;
            // Only this copy loses its path; the device row is not changed. A downloading book
            // keeps its path although the folder is not there yet.
            if (item.bookState == BookPackageStateMissing) {
                item.bookCachePath.clear();
            }
            shelf.push_back(std::move(item));
        }
        rows.close();
    });
    return shelf;
}

void UtilBooksOnLocal::checkIsInUserShelfWhenStudy_withBookCode(const std::string& bookId,
                                                                const std::string& bookCode) {
    // A book already on the shelf is left as it is, so opening it again neither resets its page
    // nor adds a second row.
    if (loginUserShelfRowsOfBook(bookId).empty()) {
        insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(bookId, bookCode, 0, Clock::currentTime());
    }
}

void UtilBooksOnLocal::saveBookInfoToLocal(const ModelBookInfoDetail& detail) {
    const double now = Clock::currentTime();
    insertLocalBookInfo(detail);
    const auto rows = loginUserShelfRowsOfBook(detail.bookId());
    if (ConfigGlobal::loginUserId() != 0) {
        if (!rows.empty()) {
            // Page 0 counts as known and is stored, so starting a download again takes a reader
            // who was at page 12 back to the beginning.
            updatedBookOfUserInfoWithBookId_lastReadPage_lastReadTime(detail.bookId(), 0, now);
        } else {
            insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(detail.bookId(), detail.code(), 0,
                                                                       now);
        }
        return;
    }
    // The signed-out shelf is replaced instead of updated: every old row of the book goes,
    // duplicates included, and the insert below adds one new row with the code from the detail.
    for (const auto& row : rows) {
        row->delete_();
    }
    insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(detail.bookId(), detail.code(), 0, now);
}

void UtilBooksOnLocal::insertLocalBookInfo(const ModelBookInfoDetail& detail) {
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue("bookId", detail.bookId());
    const double now = Clock::currentTime();
    // A known book only gets its path written again, which is needed because deleting the book
    // from the device empties it. Name, cover, units and download time keep their first values.
    if (!rows.empty()) {
        for (const auto& row : rows) {
            row->updateByProperty_propertyValue("bookCachePath",
                                                bookDirectoryOfLocalWithBookId(row->bookId()));
        }
        return;
    }
    ModelBookStoreShare row;
    row.setBookId(detail.bookId());
    row.setBookCode(detail.code());
    row.setBookName(detail.bookName());
    // The path is stored when the download starts, so a filled path does not prove that the folder
    // exists; bookIsHasInLocal asks the disk.
    row.setBookCachePath(bookDirectoryOfLocalWithBookId(detail.bookId()));
    row.setBookCover(detail.cover());
    row.setTimeStampDownload(now);
    row.setBookUnits(detail.usableUnits());
    row.insert();
}

void UtilBooksOnLocal::insertBookStoreUser_withBookCode_lastReadPage_lastReadTime(const std::string& bookId,
                                                                                  const std::string& bookCode,
                                                                                  std::int32_t lastReadPage,
                                                                                  double lastReadTime) {
    // No check for an existing row is made here, so callers look for or delete old rows first. The
    // shelf query returns every shelf row, and a second one would show the book twice.
    ModelBookStoreUser row;
    row.setUserId(ConfigGlobal::loginUserId());
    row.setBookId(bookId);
    row.setBookCode(bookCode);
    row.setLastReadPage(lastReadPage);
    row.setLastReadTime(lastReadTime);
    row.insert();
}

void UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime(const std::string& bookId,
                                                                                 double lastReadTime) {
    for (const auto& row : loginUserShelfRowsOfBook(bookId)) {
        // A row that already holds this time is not written again.
        if (row->lastReadTime() != lastReadTime) {
            row->updateByProperty_propertyValue("lastReadTime", lastReadTime);
        }
    }
}

void UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage(const std::string& bookId,
                                                                                 std::int32_t lastReadPage) {
    for (const auto& row : loginUserShelfRowsOfBook(bookId)) {
        storePageIfKnown(*row, lastReadPage);
    }
}

void UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(
    const std::string& bookId, std::int32_t lastReadPage, double lastReadTime) {
    // Page and time are judged for each row on its own, against the values that row holds.
    for (const auto& row : loginUserShelfRowsOfBook(bookId)) {
        updateBookStoreUser_lastReadPage_lastReadTime(*row, lastReadPage, lastReadTime);
    }
}

void UtilBooksOnLocal::updatedBookOfUserInfoWithBookId_lastReadPage_lastReadTime(const std::string& bookId,
                                                                                 std::int32_t lastReadPage,
                                                                                 double lastReadTime) {
    // Adds no rule of its own; unknown pages and times are skipped further down, in
    // updateBookStoreUser_lastReadPage_lastReadTime.
    updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(bookId, lastReadPage,
                                                                           lastReadTime);
}

void UtilBooksOnLocal::updateBookStoreUser_lastReadPage_lastReadTime(const ModelBookStoreUser& row,
                                                                     std::int32_t lastReadPage,
                                                                     double lastReadTime) {
    // The two values are independent: page -1 with time 500 stores only the time, and page 12 with
    // time 0 stores only the page.
    storePageIfKnown(row, lastReadPage);
    if (lastReadTime >= 1.0 && lastReadTime != row.lastReadTime()) {
        row.updateByProperty_propertyValue("lastReadTime", lastReadTime);
    }
}

void UtilBooksOnLocal::bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView(
    const std::string& bookId, std::int32_t, const std::function<void()>& finish) {
    // The rows go before the callback runs, so a view refreshed from it no longer finds the book
    // on this shelf.
    deleteShelfRows(ConfigGlobal::loginUserId(), bookId);
    // Calling an empty std::function would throw, and the method below does pass nullptr here.
    if (finish) {
        finish();
    }
}

void UtilBooksOnLocal::bookOfUserDeleteFromShelfAndLocal_withBookStoreShareId_finishRefreshView(
    const std::string& bookId, std::int32_t bookStoreShareId, const std::function<void()>& finish) {
    // Passes no callback, because finish must wait until the files and the other rows are done as
    // well.
    bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView(bookId, bookStoreShareId, nullptr);
    // The signed-out shelf loses the book too; when nobody is signed in, the call above has
    // already done this. Shelf rows of other signed-in users stay.
    deleteShelfRows(0, bookId);
    // The folder and the module rows are cleared only when the book has a device row.
    for (const auto& row : ModelBookStoreShare::selectByProperty_propertyValue("bookId", bookId)) {
        bookDeleteLocalFile(bookDirectoryOfLocalWithBookId(bookId));
        localBookHasRecordDelete(bookId);
        // The row is kept because the shelf query joins through it: without it the book would
        // vanish from other users' shelves instead of showing there as missing or downloading.
        row->updateByProperty_propertyValue("bookCachePath", "");
    }
    if (finish) {
        finish();
    }
}

std::string UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(const std::string& bookId) {
    return bookfolder::entryInBooksFolder(bookId);
}

std::string UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(const std::string& bookId) {
    // Id " 42 " gives "book_42_temp", and "null" gives "book__temp". directoryOfCacheBookWithEid
    // builds its name by the same rule, so equal text leads to the same file.
    return bookfolder::entryInBooksFolder(
        "book_" + Resource_RecordOfKindsDownload::normalisedNamePiece(bookId) + "_temp");
}

bool UtilBooksOnLocal::bookIsHasInLocal(const std::string& bookId) {
    // An id that cannot name a folder gives an empty path, which counts as not on the device.
    return exists(bookDirectoryOfLocalWithBookId(bookId));
}

bool UtilBooksOnLocal::isDownloadStateOfBook(const std::string& bookId) {
    // The row's mere presence decides; its progress and state are not read, so a paused or failed
    // download counts for as long as its row remains.
    return !UserDownloadRunningRecord::selectByPropertyMaps(
                {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId}})
                .empty();
}

BookPackageState UtilBooksOnLocal::stateOfBookInLocal(const std::string& bookId) {
    // A folder outweighs a recorded download, and the database is asked only when there is no
    // folder.
    if (bookIsHasInLocal(bookId)) {
        return BookPackageStatePresent;
    }
    return isDownloadStateOfBook(bookId) ? BookPackageStateDownloading : BookPackageStateMissing;
}

bool UtilBooksOnLocal::bookIsDeleteFromLocal(const std::string& bookId) {
    // True exactly when stateOfBookInLocal would answer missing, so also for a book that was never
    // on the device.
    return !bookIsHasInLocal(bookId) && !isDownloadStateOfBook(bookId);
}

ShelfBookCheck UtilBooksOnLocal::bookOfUserState(const std::string& bookId) {
    // The order is the reverse of stateOfBookInLocal: a book with both a folder and a recorded
    // download is present there but not yet downloaded here, so it does not count as ready to
    // open.
    if (isDownloadStateOfBook(bookId)) {
        return ShelfBookCheckNotYetDownloaded;
    }
    if (!bookIsHasInLocal(bookId)) {
        return ShelfBookCheckPackageMissing;
    }
    // For a signed-in user the folder is enough, and no shelf row is asked for. Only the
    // signed-out user must also have the book on the shelf.
    if (ConfigGlobal::loginUserId() != 0) {
        return ShelfBookCheckReady;
    }
    return ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookId", bookId}}).empty()
               ? ShelfBookCheckPackageMissing
               : ShelfBookCheckReady;
}

void UtilBooksOnLocal::bookDeleteLocalFile(const std::string& path) {
    bookfolder::removeInBooksFolder(path);
}

void UtilBooksOnLocal::localBookHasRecordDelete(const std::string& bookId) {
    // Read once, so all modules removed together carry the same deletion time in the log.
    const double now = Clock::currentTime();
    for (const auto& row : ModelBookRecordOfDownloadUnit::selectByProperty_propertyValue("bookId", bookId)) {
        // Logged before the delete, because the log entry takes its book and module from this row.
        insertBookDelete_module_time(row->bookId(), row->moduleName(), now);
        row->delete_();
    }
}

// The finished download is credited to whoever is signed in when this runs, with 0 for nobody.
void UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime(const std::string& bookId,
                                                                               const std::string& unitName,
                                                                               double downloadTime) {
    ModelBookStoreUnitDownload row;
    row.setBookId(bookId);
    row.setUnitName(unitName);
    row.setTimeStampDownload(downloadTime);
    row.setUserId(ConfigGlobal::loginUserId());
    row.insert();
}

// This log row holds no user, unlike the one written by
// insertBookStoreUnitDownloadWithId_unitName_downloadTime.
void UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime(
    const std::string& bookId, const std::string& moduleName, double downloadTime) {
    ModelBookStoreDownloadRecord row;
    row.setModuleName(moduleName);
    row.setBookId(bookId);
    row.setTimeStampDownload(downloadTime);
    row.insert();
}

// Unlike the two logs above, these rows say what is on the device now: localBookHasRecordDelete
// later moves them to the deletion log.
void UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(const std::string& bookId,
                                                                             const std::string& moduleName,
                                                                             double downloadTime) {
    ModelBookRecordOfDownloadUnit row;
    row.setModuleName(moduleName);
    row.setBookId(bookId);
    row.setTimeStampDownload(downloadTime);
    row.insert();
}

void UtilBooksOnLocal::insertBookDelete_module_time(const std::string& bookId, const std::string& moduleName,
                                                    double time) {
    ModelBookDeleteRecord row;
    row.setBookId(bookId);
    // Names the user signed in at the deletion, who need not be the one who downloaded the module.
    row.setUserId(ConfigGlobal::loginUserId());
    row.setModuleName(moduleName);
    row.setTimeStampDelete(time);
    row.insert();
}

}  // namespace parlivo
