#pragma once

#include "download/store/ModuleNameList.h"
#include "library/UserBookShelfOnLocal.h"

namespace parlivo {

// The selected book of a download manager and its module names, whose order is the row order of
// the unit list.
class DownloadSelectBookInfoModel {
  public:
    virtual ~DownloadSelectBookInfoModel() = default;

    const UserBookShelfOnLocal& selectBook() const;
    void setSelectBook(UserBookShelfOnLocal book);
    ModuleNameList array_book_units() const;
    void setArray_book_units(ModuleNameList units);

  private:
    UserBookShelfOnLocal selectBook_;
    ModuleNameList array_book_units_;
};

}  // namespace parlivo
