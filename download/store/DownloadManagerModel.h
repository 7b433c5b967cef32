#pragma once

#include <string>
#include <vector>

#include "download/store/ModuleNameList.h"
#include "library/UserBookShelfOnLocal.h"

namespace parlivo {

// The books of the download managers: the login user's shelf books that are on the device with
// no whole-book download open, in shelf order, their names and, per book, a list of module names
// (empty until a screen fills it). A snapshot: the book list is fixed at creation.
class DownloadManagerModel {
  public:
    DownloadManagerModel();
    virtual ~DownloadManagerModel() = default;

    std::vector<UserBookShelfOnLocal>& array_books();
    std::vector<std::string>& array_books_name();
    // Per book position; a screen puts a fetched list in place of one.
    std::vector<ModuleNameList>& array_unitsOfKindsBook();

  private:
    std::vector<UserBookShelfOnLocal> array_books_;
    std::vector<std::string> array_books_name_;
    std::vector<ModuleNameList> array_unitsOfKindsBook_;
};

}  // namespace parlivo
