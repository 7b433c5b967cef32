#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One book of the content server's book list, filled by key name; every key is required.
// Never stored.
class ModelBookInfo final : public Model {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelBookInfo,
        (i, id, setId),
        (NSString, eid, setEid),
        (NSString, name, setName),
        (NSString, image_url, setImage_url),
        (NSString, category, setCategory),
        (NSString, volumn_names, setVolumn_names),
        (NSString, version, setVersion),
        (i, position, setPosition))
    // clang-format on
};

}  // namespace parlivo
