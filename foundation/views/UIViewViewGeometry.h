#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace parlivo::UIViewViewGeometry {

// Frame accessors in points. Each setter changes only what it names.
ui::Point origin(const ui::View& view);
void setOrigin(ui::View& view, ui::Point origin);  // size kept
ui::Size size(const ui::View& view);
void setSize(ui::View& view, ui::Size size);  // origin kept
double left(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
void setTop(ui::View& view, double y);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
// x + width; the setter moves x, the width is kept.
double right(const ui::View& view);
void setRight(ui::View& view, double right);
// y + height; the setter moves y, the height is kept.
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
ui::Point bottomRight(const ui::View& view);
ui::Point bottomLeft(const ui::View& view);
ui::Point topRight(const ui::View& view);

// Moves the centre by (delta.x, delta.y).
void moveBy(ui::View& view, ui::Point delta);
// Multiplies width and height by the factor; the origin is kept.
void scaleBy(ui::View& view, double factor);
// Shrinks the frame in proportion: first to the height when taller than `size`, then to the
// width when at least as wide. The origin is kept; a frame that fits is left alone.
void fitInSize(ui::View& view, ui::Size size);

}  // namespace parlivo::UIViewViewGeometry
