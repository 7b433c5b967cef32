/*
 * Writes a book's reading position into the login user's shelf rows. The by-book methods select
 * the rows of that user and book, then write a column only where the new value differs from the
 * stored one, so repeating the same position costs no update. A book without such a row is left
 * alone, because the loops then have nothing to visit.
 */
#include "books/UtilBooksOnLocal.h"

#include "download/ModelBookStoreUser.h"
#include "foundation/ConfigGlobal.h"

namespace parlivo {

namespace {

// Narrowing by user as well as by book keeps another account's rows for the same book untouched.
ModelBookStoreUser::Records loginUserShelfRowsOfBook(const std::string& bookId) {
    return ModelBookStoreUser::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId}});
}

// Page 0 is a real position while -1 is unknown: with page 12 stored, -1 and 12 write nothing and
// 0 writes 0.
void storePageIfKnown(const ModelBookStoreUser& row, std::int32_t lastReadPage) {
    if (lastReadPage >= 0 && lastReadPage != row.lastReadPage()) {
        row.updateByProperty_propertyValue("lastReadPage", lastReadPage);
    }
}

}  // namespace

void UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime(const std::string& bookId,
                                                                                 double lastReadTime) {
    for (const auto& row : loginUserShelfRowsOfBook(bookId)) {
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
    for (const auto& row : loginUserShelfRowsOfBook(bookId)) {
        updateBookStoreUser_lastReadPage_lastReadTime(*row, lastReadPage, lastReadTime);
    }
}

void UtilBooksOnLocal::updatedBookOfUserInfoWithBookId_lastReadPage_lastReadTime(const std::string& bookId,
                                                                                 std::int32_t lastReadPage,
                                                                                 double lastReadTime) {
    updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(bookId, lastReadPage,
                                                                           lastReadTime);
}

void UtilBooksOnLocal::updateBookStoreUser_lastReadPage_lastReadTime(const ModelBookStoreUser& row,
                                                                     std::int32_t lastReadPage,
                                                                     double lastReadTime) {
    storePageIfKnown(row, lastReadPage);
    // Page and time are judged separately, so page -1 with a valid new time still moves the time.
    // A time of 0.5 fails the lower bound and keeps the stored one.
    if (lastReadTime >= 1.0 && lastReadTime != row.lastReadTime()) {
        row.updateByProperty_propertyValue("lastReadTime", lastReadTime);
    }
}

}  // namespace parlivo
