#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per module deleted by the user. The application database has no table for
// it, so its rows are never stored.
class ModelBookDeleteRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookDeleteRecord,
        (i, id, setId),
        (i, userId, setUserId),
        (NSString, bookId, setBookId),
        (NSString, moduleName, setModuleName),
        (d, timeStampDelete, setTimeStampDelete))
    // clang-format on
};

}  // namespace parlivo
