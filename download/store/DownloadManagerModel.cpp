/*
 * Takes the book list once at construction and fills names and module lists in step, so one index
 * means the same book in all three vectors.
 */
#include "download/store/DownloadManagerModel.h"

#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

DownloadManagerModel::DownloadManagerModel() : array_books_(booksOfDownloadManager()) {
    checkDownloadModelThread();
    for (const auto& book : array_books_) {
        array_books_name_.push_back(book.bookName);
        // A new list per book; one shared pointer would make filling one book's modules fill the
        // others too.
        array_unitsOfKindsBook_.push_back(std::make_shared<std::vector<std::string>>());
    }
}

std::vector<UserBookShelfOnLocal>& DownloadManagerModel::array_books() {
    checkDownloadModelThread();
    return array_books_;
}

std::vector<std::string>& DownloadManagerModel::array_books_name() {
    checkDownloadModelThread();
    return array_books_name_;
}

std::vector<ModuleNameList>& DownloadManagerModel::array_unitsOfKindsBook() {
    checkDownloadModelThread();
    return array_unitsOfKindsBook_;
}

}  // namespace parlivo
