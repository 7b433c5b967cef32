#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per module present on the device.
class ModelBookRecordOfDownloadUnit final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookRecordOfDownloadUnit,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, moduleName, setModuleName),
        (d, timeStampDownload, setTimeStampDownload))
    // clang-format on
};

}  // namespace parlivo
