#pragma once

#include <memory>

#include "foundation/views/UIViewViewGeometry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace parlivo::UIViewKOVA {

// The frame accessors the messaging screens share; the same as the application's own.
using UIViewViewGeometry::bottom;
using UIViewViewGeometry::height;
using UIViewViewGeometry::left;
using UIViewViewGeometry::origin;
using UIViewViewGeometry::right;
using UIViewViewGeometry::setBottom;
using UIViewViewGeometry::setHeight;
using UIViewViewGeometry::setLeft;
using UIViewViewGeometry::setOrigin;
using UIViewViewGeometry::setRight;
using UIViewViewGeometry::setSize;
using UIViewViewGeometry::setTop;
using UIViewViewGeometry::setWidth;
using UIViewViewGeometry::size;
using UIViewViewGeometry::top;
using UIViewViewGeometry::width;

double centerX(const ui::View& view);
// Moves the view so that its centre x is `x`; centre y kept.
void setCenterX(ui::View& view, double x);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double y);

// The screen that owns the view: the first view controller met going up from the view through
// its superviews, or null.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view);

}  // namespace parlivo::UIViewKOVA
