#pragma once

#include <string>

namespace parlivo::modulerows {

// Marks a module of a book as on the device: its unit download, download record and local
// record rows, in that order, all with the same time.
void insertDownloaded(const std::string& bookId, const std::string& moduleName, double downloadTime);

}  // namespace parlivo::modulerows
