#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "study/ResourceDataUtil.h"

namespace parlivo {

// The name of the first module unit whose page range holds a content page, as
// ResourceDataUtil::getModuleUnitNameWithIndex_withModuleList finds it before taking off its
// blanks, looked up by page: every page change looks up its unit, and a scan of every unit
// made reading a book cost the square of its length.
class ModuleUnitsByPage {
  public:
    ModuleUnitsByPage() = default;
    explicit ModuleUnitsByPage(const ResourceDataUtil::ModuleUnits& units);

    // "" when no unit holds the page.
    const std::string& unitNameOfPage(std::int32_t page) const;

  private:
    std::vector<std::string> names_;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges_;
    // The index of the first unit holding each page from 0 up to the last page any unit ends
    // on, no further than kTablePages; -1 for none. Other pages are looked up in the ranges.
    std::vector<std::int32_t> firstUnitOfPage_;
};

}  // namespace parlivo
