#include "study/ModuleUnitsByPage.h"

#include <algorithm>

namespace parlivo {
namespace {

// More pages than a book has; a unit ending beyond is looked up by its range there.
constexpr std::int64_t kTablePages = 10001;

const std::string kNoUnit;

}  // namespace

ModuleUnitsByPage::ModuleUnitsByPage(const ResourceDataUtil::ModuleUnits& units) {
    std::int64_t lastEnd = -1;
    for (const auto& unit : units) {
        names_.push_back(unit->name());
        ranges_.emplace_back(unit->startPage(), unit->endPage());
        lastEnd = std::max<std::int64_t>(lastEnd, unit->endPage());
    }
    firstUnitOfPage_.assign(static_cast<std::size_t>(std::min(lastEnd + 1, kTablePages)), -1);
    const auto tableEnd = static_cast<std::int64_t>(firstUnitOfPage_.size());
    // Filled from the last unit back, so that the first unit holding a page is the one kept.
    for (auto index = static_cast<std::int64_t>(ranges_.size()) - 1; index >= 0; --index) {
        const auto [start, end] = ranges_[static_cast<std::size_t>(index)];
        for (std::int64_t page = std::max<std::int64_t>(start, 0);
             page <= std::min<std::int64_t>(end, tableEnd - 1); ++page) {
            firstUnitOfPage_[static_cast<std::size_t>(page)] = static_cast<std::int32_t>(index);
        }
    }
}

const std::string& ModuleUnitsByPage::unitNameOfPage(std::int32_t page) const {
    if (page >= 0 && static_cast<std::size_t>(page) < firstUnitOfPage_.size()) {
        const auto index = firstUnitOfPage_[static_cast<std::size_t>(page)];
        return index < 0 ? kNoUnit : names_[static_cast<std::size_t>(index)];
    }
    const auto found = std::find_if(ranges_.begin(), ranges_.end(), [page](const auto& range) {
        return range.first <= page && page <= range.second;
    });
    return found == ranges_.end() ? kNoUnit : names_[static_cast<std::size_t>(found - ranges_.begin())];
}

}  // namespace parlivo
