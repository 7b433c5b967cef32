/*
 * Builds plain views with a background, the second variant calling the first and then adding
 * rounded corners and a border.
 */
#include "foundation/views/UIViewCreation.h"

#include "foundation/views/RoundedBorder.h"

namespace parlivo::UIViewCreation {

std::shared_ptr<ui::View> createViewWithFrame_backgroundColor(const ui::Rect& frame,
                                                              std::optional<ui::Color> backgroundColor) {
    auto view = ui::View::create(frame);
    // An empty colour is passed on unchanged rather than replaced by a default.
    view->setBackgroundColor(std::move(backgroundColor));
    return view;
}

std::shared_ptr<ui::View> createViewWithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, double cornerRadius, double borderWidth,
    const ui::Color& borderColor) {
    auto view = createViewWithFrame_backgroundColor(frame, std::move(backgroundColor));
    // The helper changes the view in place, so the same view is returned afterwards.
    applyRoundedBorder(*view, cornerRadius, borderWidth, borderColor);
    return view;
}

}  // namespace parlivo::UIViewCreation
