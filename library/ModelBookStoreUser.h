#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per user and book on that user's bookshelf (user 0 is the signed-out user).
class ModelBookStoreUser final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookStoreUser,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, bookCode, setBookCode),
        (i, userId, setUserId),
        (d, lastReadTime, setLastReadTime),
        (i, lastReadPage, setLastReadPage))
    // clang-format on
};

}  // namespace parlivo
