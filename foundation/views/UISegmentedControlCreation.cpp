/*
 * Builds a segmented control from a list of titles and preselects one segment.
 */
#include "foundation/views/UISegmentedControlCreation.h"

namespace parlivo::UISegmentedControlCreation {

std::shared_ptr<ui::SegmentedControl>
createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
    const ui::Rect& frame, const std::vector<std::string>& titles, std::optional<ui::Color> backgroundColor,
    const ui::Color& tintColor, int selectedIndex) {
    auto control = ui::SegmentedControl::createWithItems(titles);
    control->setFrame(frame);
    control->setBackgroundColor(std::move(backgroundColor));
    control->setTintColor(tintColor);
    // The segments exist by now, which the index depends on: with three titles, 0 to 2 select one.
    control->setSelectedSegmentIndex(selectedIndex);
    return control;
}

}  // namespace parlivo::UISegmentedControlCreation
