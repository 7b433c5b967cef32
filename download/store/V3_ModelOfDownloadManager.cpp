/*
 * Builds the list of books for the download manager and holds the module lists that go with it. A
 * book's lists are tied to it by position, so the outer list must stay as long as the book list.
 * The accessors, including those of DownloadSelectBookInfoModel, first check that they run on the
 * main thread.
 */
#include "download/store/V3_ModelOfDownloadManager.h"

#include <cassert>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/MainLoop.h"

namespace parlivo {

void checkDownloadModelThread() {
    // Being an assert, the check vanishes when NDEBUG is defined; callers must keep to the main
    // thread themselves.
    assert(MainLoop::main().isMainThread() && "download list models are touched on the main thread only");
}

std::vector<UserBookShelfOnLocal> booksOfDownloadManager() {
    std::vector<UserBookShelfOnLocal> books;
    for (auto& book : UtilBooksOnLocal::localBookshelf()) {
        if (Util_RecordOfKindsDownload::bookOfUserStateInLocal(book.bookCode) == ShelfBookCheckReady) {
            books.push_back(std::move(book));
        }
    }
    return books;
}

V3_ModelOfDownloadManager::V3_ModelOfDownloadManager() {
    for (std::size_t index = 0; index < array_books().size(); ++index) {
        // Each position gets its own empty list, so three books give three separate lists and
        // filling one leaves the others empty.
        array_unitsOfUnDownloadBook_.push_back(std::make_shared<std::vector<std::string>>());
    }
}

std::vector<ModuleNameList>& V3_ModelOfDownloadManager::array_unitsOfUnDownloadBook() {
    checkDownloadModelThread();
    return array_unitsOfUnDownloadBook_;
}

const UserBookShelfOnLocal& DownloadSelectBookInfoModel::selectBook() const {
    checkDownloadModelThread();
    return selectBook_;
}

void DownloadSelectBookInfoModel::setSelectBook(UserBookShelfOnLocal book) {
    checkDownloadModelThread();
    selectBook_ = std::move(book);
}

ModuleNameList DownloadSelectBookInfoModel::array_book_units() const {
    checkDownloadModelThread();
    // Hands out the shared pointer, not a copy of the names, so the caller sees the same list as
    // the model.
    return array_book_units_;
}

void DownloadSelectBookInfoModel::setArray_book_units(ModuleNameList units) {
    checkDownloadModelThread();
    array_book_units_ = std::move(units);
}

ModuleNameList V3_ModelOfSelectBookInfoAboutDownload::array_book_unDownloadUnits() const {
    checkDownloadModelThread();
    return array_book_unDownloadUnits_;
}

void V3_ModelOfSelectBookInfoAboutDownload::setArray_book_unDownloadUnits(ModuleNameList units) {
    checkDownloadModelThread();
    array_book_unDownloadUnits_ = std::move(units);
}

}  // namespace parlivo
