/*
 * Builds shape layers from a path, colours and a line width, and returns them for the caller to
 * add to a layer tree.
 */
#include "foundation/views/CAShapeLayerCreation.h"

namespace parlivo::CAShapeLayerCreation {

std::shared_ptr<ui::ShapeLayer> createLineWithStartPoint_endPoint_color_lineWidth(
    ui::Point start, ui::Point end, std::optional<ui::Color> color, double lineWidth) {
    auto layer = ui::ShapeLayer::layer();
    // No fill colour is set here: a straight line encloses no area to fill.
    layer->setPath(ui::Path::line(start, end));
    layer->setStrokeColor(std::move(color));
    layer->setLineWidth(lineWidth);
    layer->setBorderWidth(0);
    return layer;
}

std::shared_ptr<ui::ShapeLayer> createRect_fillColor_strokColor_lineWidth_cornerRadius(
    const ui::Rect& rect, std::optional<ui::Color> fillColor, std::optional<ui::Color> strokeColor,
    double lineWidth, double cornerRadius) {
    auto layer = ui::ShapeLayer::layer();
    // The layer's frame is not set, so the rectangle's origin shifts the drawing inside the layer.
    layer->setPath(ui::Path::roundedRect(rect, cornerRadius));
    layer->setStrokeColor(std::move(strokeColor));
    layer->setFillColor(std::move(fillColor));
    layer->setLineWidth(lineWidth);
    return layer;
}

}  // namespace parlivo::CAShapeLayerCreation
