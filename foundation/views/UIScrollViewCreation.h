/*
 * Declares a one-call way to build a scroll view.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ScrollView.h"

namespace parlivo::UIScrollViewCreation {

// An empty background colour is allowed and is passed to the view as it is.
std::shared_ptr<ui::ScrollView> creatScrollViewWithFrame_backgroundColor_contentSize(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::Size contentSize);

}  // namespace parlivo::UIScrollViewCreation
