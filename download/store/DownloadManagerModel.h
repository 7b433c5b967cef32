#pragma once

#include <string>
#include <vector>

#include "library/UserBookShelfOnLocal.h"

namespace parlivo {

// Whether there is anything to manage: the books of the download manager (the same rule as
// V3_ModelOfDownloadManager), their names and, per book, a list of module names (empty here).
class DownloadManagerModel {
  public:
    DownloadManagerModel();

    std::vector<UserBookShelfOnLocal>& array_books() { return array_books_; }
    std::vector<std::string>& array_books_name() { return array_books_name_; }
    std::vector<std::vector<std::string>>& array_unitsOfKindsBook() { return array_unitsOfKindsBook_; }

  private:
    std::vector<UserBookShelfOnLocal> array_books_;
    std::vector<std::string> array_books_name_;
    std::vector<std::vector<std::string>> array_unitsOfKindsBook_;
};

}  // namespace parlivo
