#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per user and module that user asked to download (user 0 is the signed-out user).
class RecordOfUserUnitOfBookDownload final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(RecordOfUserUnitOfBookDownload,
        (i, id, setId),
        (i, userId, setUserId),
        (NSString, identityOfUnits, setIdentityOfUnits),
        (NSString, bookId, setBookId),
        (NSString, bookCode, setBookCode),
        (NSString, unitName, setUnitName),
        (Q, downloadState, setDownloadState))
    // clang-format on
};

}  // namespace parlivo
