#pragma once

#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

// The older download screen's selected book and its module names.
class DownloadSelectBookInfoModel {
  public:
    const UserBookShelfOnLocal& selectBook() const { return selectBook_; }
    void setSelectBook(UserBookShelfOnLocal book) { selectBook_ = std::move(book); }
    ModuleNameList array_book_units() const { return array_book_units_; }
    void setArray_book_units(ModuleNameList units) { array_book_units_ = std::move(units); }

  private:
    UserBookShelfOnLocal selectBook_;
    ModuleNameList array_book_units_;
};

}  // namespace parlivo
