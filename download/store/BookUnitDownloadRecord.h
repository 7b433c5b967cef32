#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per module download of the earlier module service, shared by every user.
class BookUnitDownloadRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(BookUnitDownloadRecord,
        (i, id, setId),
        (NSString, identityOfUnits, setIdentityOfUnits),
        (NSString, bookId, setBookId),
        (NSString, bookCode, setBookCode),
        (NSString, unitName, setUnitName),
        (i, currentMeta, setCurrentMeta),
        (i, totalMeta, setTotalMeta),
        (Q, downloadState, setDownloadState),
        (NSString, downloadStr, setDownloadStr),
        (d, timeStampDownload, setTimeStampDownload))
    // clang-format on
};

}  // namespace parlivo
