/*
 * Turns a finished download into library rows. A book's first module gets the full set through
 * insertDownloaded, while later ones get just a local record, and only if their folder has
 * content.
 */
#include "download/store/ModuleRows.h"

#include <filesystem>

#include "library/BookPackageFiles.h"
#include "library/UtilBooksOnLocal.h"

namespace parlivo::modulerows {

void insertDownloaded(const std::string& bookId, const std::string& moduleName, double downloadTime) {
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime(bookId, moduleName,
                                                                              downloadTime);
    UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime(bookId, moduleName,
                                                                                  downloadTime);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(bookId, moduleName, downloadTime);
}

void insertBookDownloaded(const std::string& bookId, const std::string& bookFolderName,
                          const std::string& bookUnits, double downloadTime) {
    // With "a,b,c", start is 1 and the first name is "a". The loop then cuts "b" between commas 1
    // and 3, and "c" from 4 to the end, since substr shortens an oversized count. Without a comma
    // the whole text is the first name and the loop is skipped.
    std::size_t start = bookUnits.find(',');
    insertDownloaded(bookId, bookUnits.substr(0, start), downloadTime);
    while (start != std::string::npos) {
        const std::size_t end = bookUnits.find(',', start + 1);
        const std::string moduleName = bookUnits.substr(start + 1, end - start - 1);
        start = end;
        const auto folder = BookPackageFiles::unitFolderPath(bookFolderName, moduleName);
        std::error_code error;
        // A missing or empty folder leaves the module unrecorded; the error_code overloads report
        // a failed check without throwing.
        if (folder && std::filesystem::is_directory(*folder, error) &&
            !std::filesystem::is_empty(*folder, error)) {
            UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(bookId, moduleName,
                                                                                    downloadTime);
        }
    }
}

}  // namespace parlivo::modulerows
