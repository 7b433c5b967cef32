#pragma once

#include <memory>
#include <string>
#include <vector>

#include "download/store/DownloadManagerModel.h"
#include "download/store/DownloadSelectBookInfoModel.h"

namespace parlivo {

// The books a download manager lists: the login user's shelf books that are on the device with
// no whole-book download open, in shelf order.
std::vector<UserBookShelfOnLocal> booksOfDownloadManager();

// What the download screen lists: the books of DownloadManagerModel and, per book, its offered
// modules and those not on the device (both empty until the screen fills them).
class V3_ModelOfDownloadManager : public DownloadManagerModel {
  public:
    V3_ModelOfDownloadManager();

    // Per book position; the screen puts a fetched list in place of one.
    std::vector<ModuleNameList>& array_unitsOfUnDownloadBook();

  private:
    std::vector<ModuleNameList> array_unitsOfUnDownloadBook_;
};

// The selected book with the very module lists of its position in V3_ModelOfDownloadManager.
class V3_ModelOfSelectBookInfoAboutDownload : public DownloadSelectBookInfoModel {
  public:
    ModuleNameList array_book_unDownloadUnits() const;
    void setArray_book_unDownloadUnits(ModuleNameList units);

  private:
    ModuleNameList array_book_unDownloadUnits_;
};

}  // namespace parlivo
