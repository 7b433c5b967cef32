#pragma once

#include <string>

namespace parlivo::modulerows {

// Marks a module of a book as on the device: its unit download, download record and local
// record rows, in that order, all with the same time.
void insertDownloaded(const std::string& bookId, const std::string& moduleName, double downloadTime);

// Records a whole book unpacked into its folder (`bookFolderName` in the books folder): the
// first module of `bookUnits` (the names separated by ",") as the book's download, then every
// other module whose folder the book holds as on the device, so that studying it asks for no
// download of what is there.
void insertBookDownloaded(const std::string& bookId, const std::string& bookFolderName,
                          const std::string& bookUnits, double downloadTime);

}  // namespace parlivo::modulerows
