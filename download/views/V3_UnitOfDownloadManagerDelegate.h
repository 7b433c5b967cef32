#pragma once

#include <string>

#include "platform/ui/IndexPath.h"

namespace parlivo {

// What a unit row of the download manager asks of the unit list.
class V3_UnitOfDownloadManagerDelegate {
  public:
    virtual ~V3_UnitOfDownloadManagerDelegate() = default;

    // The user confirmed deleting this unit's download.
    virtual void clearTheUnitDownloadTask(const ui::IndexPath& indexPath) = 0;
    // A request to resume the unit; the manager's rows never send it.
    virtual void resumeTheDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath& indexPath,
                                                                            const std::string& bookId,
                                                                            const std::string& bookCode,
                                                                            const std::string& unitName) = 0;
};

}  // namespace parlivo
