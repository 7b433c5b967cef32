#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ImageView.h"

namespace parlivo::UIImageViewCreation {

// Clipped, the image filling the view (aspect fill).
std::shared_ptr<ui::ImageView> createImageViewWithFrame_backgroundColor_image(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image);
// Clipped to its rounded bounds; the image is stretched over the view (the default content
// mode).
std::shared_ptr<ui::ImageView>
createImageViewWithFrame_backgroundColor_image_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image, double cornerRadius,
    double borderWidth, const ui::Color& borderColor);

}  // namespace parlivo::UIImageViewCreation
