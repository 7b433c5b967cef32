#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per finished download in the download history, with the user it finished for.
class ModelBookStoreUnitDownload final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookStoreUnitDownload,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, unitName, setUnitName),
        (d, timeStampDownload, setTimeStampDownload),
        (i, userId, setUserId))
    // clang-format on
};

}  // namespace parlivo
