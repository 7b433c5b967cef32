#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Path.h"

namespace parlivo::ProgressFigure {

// What the download ring and pie share: the green of the received part, the sector that shows
// it and the text in the middle.

// Green, alpha 0.8.
ui::Color progressColor();
// The closed sector from 12 o'clock, clockwise on screen, over 2π × progress and 0.001 radian
// more, so that a progress of 0 still draws a hairline.
ui::Path sector(ui::Point center, double radius, double progress);
// "43%" (no decimals), or "解压中" (localised) at a progress of 1 or more.
std::string centerText(double progress);

}  // namespace parlivo::ProgressFigure
