#include "download/store/DownloadManagerModel.h"

#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

DownloadManagerModel::DownloadManagerModel()
    : array_books_(booksOfDownloadManager()), array_unitsOfKindsBook_(array_books_.size()) {
    for (const auto& book : array_books_) {
        array_books_name_.push_back(book.bookName);
    }
}

}  // namespace parlivo
