#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ShapeLayer.h"

namespace parlivo::CAShapeLayerCreation {

// A straight line stroked in the colour, without a border.
std::shared_ptr<ui::ShapeLayer> createLineWithStartPoint_endPoint_color_lineWidth(
    ui::Point start, ui::Point end, std::optional<ui::Color> color, double lineWidth);
// A rectangle with rounded corners; a colour that is none leaves that part undrawn.
std::shared_ptr<ui::ShapeLayer> createRect_fillColor_strokColor_lineWidth_cornerRadius(
    const ui::Rect& rect, std::optional<ui::Color> fillColor, std::optional<ui::Color> strokeColor,
    double lineWidth, double cornerRadius);

}  // namespace parlivo::CAShapeLayerCreation
