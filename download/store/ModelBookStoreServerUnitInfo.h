#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per module version known from the server.
class ModelBookStoreServerUnitInfo final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookStoreServerUnitInfo,
        (i, id, setId),
        (NSString, bookId, setBookId),
        (NSString, unitName, setUnitName),
        (d, version, setVersion))
    // clang-format on
};

}  // namespace parlivo
