#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per user and book while a whole-book download of the earlier service is unfinished.
class UserDownloadRunningRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(UserDownloadRunningRecord,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (i, userId, setUserId),
        (f, progress, setProgress),
        (q, downloadState, setDownloadState),
        (NSString, downloadStr, setDownloadStr),
        (d, timeStampDownload, setTimeStampDownload),
        (B, isWillDelete, setIsWillDelete))
    // clang-format on
};

}  // namespace parlivo
