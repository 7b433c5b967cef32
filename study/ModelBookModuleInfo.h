#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/store/Model.h"
#include "study/ModelBookUnitInfo.h"

namespace parlivo {

// One module of the book's table of contents ("units.xml"), with its units. Never stored.
class ModelBookModuleInfo final : public Model {
  public:
    using Units = std::vector<std::shared_ptr<ModelBookUnitInfo>>;

    // clang-format off
    PARLIVO_MODEL(ModelBookModuleInfo,
        (NSString, text, setText),
        (i, startPage, setStartPage),
        (i, endPage, setEndPage),
        (i, hasUnit, setHasUnit),
        (NSString, name, setName))
    // clang-format on

    // The units in document order; none when the module lists fewer than two.
    const std::optional<Units>& units() const { return units_; }
    void setUnits(std::optional<Units> units) { units_ = std::move(units); }

  private:
    std::optional<Units> units_;
};

}  // namespace parlivo
