#pragma once

#include <string>

#include "study/ModelBookDownloadEnableModuleUnit.h"

namespace parlivo {

// Frees space module by module for the clear-cache screen. Both run on the caller's thread and
// change rows only once the folder they empty could be listed; a book code that is not one
// folder name is refused (false), so nothing outside the books folder and the working
// recordings folder is ever removed.
class ResourceDataUtilDelete {
  public:
    // Empties the module's folder (its best recordings with it), removes every mark that the
    // module is on the device, so it is offered for download again, and logs the removal.
    // False, changing nothing, when the module has no folder.
    static bool deleteModuleUnitWithBookId_withEid_unitModel(
        const std::string& bookId, const std::string& eid,
        const ModelBookDownloadEnableModuleUnit& unitModel);
    // Empties the module's best recordings folder and the working recordings of every book
    // (their names do not tell the module), and deletes the module's best scores. False,
    // changing nothing, when the module has no best recordings folder.
    static bool deleteYypcWithBookCode_unitModel(const std::string& eid,
                                                 const ModelBookDownloadEnableModuleUnit& unitModel);
};

}  // namespace parlivo
