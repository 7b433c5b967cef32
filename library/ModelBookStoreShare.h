#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per book on the device, shared by every user of the device.
class ModelBookStoreShare final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookStoreShare,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, bookName, setBookName),
        (NSString, bookCachePath, setBookCachePath),
        (NSString, bookCover, setBookCover),
        (NSString, bookUnits, setBookUnits),
        (d, timeStampDownload, setTimeStampDownload),
        (NSString, bookCode, setBookCode))
    // clang-format on
};

}  // namespace parlivo
