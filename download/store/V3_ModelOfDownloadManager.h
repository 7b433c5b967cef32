#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/UserBookShelfOnLocal.h"

namespace parlivo {

// A list of module names that several models hold at once: changing it through one changes it
// for all.
using ModuleNameList = std::shared_ptr<std::vector<std::string>>;

// The download list models are the download screen's: they live on the main thread, and the
// screen moves each report of the download managers there before it touches them. Debug builds
// stop on any other thread.
void checkDownloadModelThread();

// The books a download manager lists: the login user's shelf books that are on the device with
// no whole-book download open, in shelf order.
std::vector<UserBookShelfOnLocal> booksOfDownloadManager();

// What the download screen lists: the login user's shelf books that are on the device with no
// whole-book download open, in shelf order, and per book its offered modules and those not on
// the device (both empty until the screen fills them). A snapshot: the book list is fixed at
// creation.
class V3_ModelOfDownloadManager {
  public:
    V3_ModelOfDownloadManager();

    std::vector<UserBookShelfOnLocal>& array_books();
    std::vector<std::string>& array_books_name();
    // Per book position; the screen puts a fetched list in place of one.
    std::vector<ModuleNameList>& array_unitsOfKindsBook();
    std::vector<ModuleNameList>& array_unitsOfUnDownloadBook();

  private:
    std::vector<UserBookShelfOnLocal> array_books_;
    std::vector<std::string> array_books_name_;
    std::vector<ModuleNameList> array_unitsOfKindsBook_;
    std::vector<ModuleNameList> array_unitsOfUnDownloadBook_;
};

// The selected book with the very module lists of its position in V3_ModelOfDownloadManager.
class V3_ModelOfSelectBookInfoAboutDownload {
  public:
    const UserBookShelfOnLocal& selectBook() const;
    void setSelectBook(UserBookShelfOnLocal book);
    ModuleNameList array_book_units() const;
    void setArray_book_units(ModuleNameList units);
    ModuleNameList array_book_unDownloadUnits() const;
    void setArray_book_unDownloadUnits(ModuleNameList units);

  private:
    UserBookShelfOnLocal selectBook_;
    ModuleNameList array_book_units_;
    ModuleNameList array_book_unDownloadUnits_;
};

}  // namespace parlivo
