#include "download/store/ModuleRows.h"

#include "library/UtilBooksOnLocal.h"

namespace parlivo::modulerows {

void insertDownloaded(const std::string& bookId, const std::string& moduleName, double downloadTime) {
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime(bookId, moduleName,
                                                                              downloadTime);
    UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime(bookId, moduleName,
                                                                                  downloadTime);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(bookId, moduleName, downloadTime);
}

}  // namespace parlivo::modulerows
