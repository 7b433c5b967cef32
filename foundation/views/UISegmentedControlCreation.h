#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SegmentedControl.h"

namespace parlivo::UISegmentedControlCreation {

// One segment per title; an index out of range selects none.
std::shared_ptr<ui::SegmentedControl>
createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
    const ui::Rect& frame, const std::vector<std::string>& titles, std::optional<ui::Color> backgroundColor,
    const ui::Color& tintColor, int selectedIndex);

}  // namespace parlivo::UISegmentedControlCreation
