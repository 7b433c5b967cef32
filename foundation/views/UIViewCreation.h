/*
 * Declares one-call ways to build a plain view, with or without a rounded border.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace parlivo::UIViewCreation {

// Sets only the frame and background; corners, border and clipping stay at the view's defaults.
std::shared_ptr<ui::View> createViewWithFrame_backgroundColor(const ui::Rect& frame,
                                                              std::optional<ui::Color> backgroundColor);
// Clips to its rounded bounds.
std::shared_ptr<ui::View> createViewWithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, double cornerRadius, double borderWidth,
    const ui::Color& borderColor);

}  // namespace parlivo::UIViewCreation
