/*
 * Declares the callbacks through which a unit list passes on what the user does to one unit or to
 * all of them; an implementer has to provide each one.
 */
#pragma once

#include <string>

#include "platform/ui/IndexPath.h"

namespace parlivo {

// What the unit list of the download manager reports to its owner.
class V3_DetailOfDownManagerDelegate {
  public:
    virtual ~V3_DetailOfDownManagerDelegate() = default;

    virtual void unitCellClickedInIndex(const ui::IndexPath& indexPath) = 0;
    virtual void unitCellClearTheTaskInIndex(const ui::IndexPath& indexPath) = 0;
    virtual void unitsAllClearTheTask() = 0;
    virtual void unitsAllUnInLocalToDownload() = 0;
    virtual void unitsAllDownloadTaskToPause() = 0;
    // The arguments after the index path are book id, book code and unit name, in this order.
    virtual void resumeDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath& indexPath,
                                                                         const std::string& bookId,
                                                                         const std::string& bookCode,
                                                                         const std::string& unitName) = 0;
};

}  // namespace parlivo
