#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per user and module of the earlier module service.
class BookUnitRerocdOfUserDao final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(BookUnitRerocdOfUserDao,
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
