#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One book of a catalogue category. Never stored.
class ModelBookInfoOfOnline final : public Model {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelBookInfoOfOnline,
        (NSString, code, setCode),
        (NSString, bookName, setBookName),
        (NSString, cover, setCover))
    // clang-format on
};

}  // namespace parlivo
