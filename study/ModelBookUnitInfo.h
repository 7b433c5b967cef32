#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One unit of a module in the book's table of contents ("units.xml"). Never stored.
class ModelBookUnitInfo final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookUnitInfo,
        (NSString, title, setTitle),
        (i, startPage, setStartPage),
        (i, endPage, setEndPage),
        (NSString, name, setName),
        (NSString, text, setText))
    // clang-format on
};

}  // namespace parlivo
