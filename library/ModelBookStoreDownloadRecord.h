#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per finished download, a log that nothing reads back.
class ModelBookStoreDownloadRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookStoreDownloadRecord,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, moduleName, setModuleName),
        (d, timeStampDownload, setTimeStampDownload))
    // clang-format on
};

}  // namespace parlivo
