#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace parlivo::UIButtonCreations {

// Custom-type buttons. Titles, title colours and images are set for the normal state.

// The image fills the image view (aspect fill).
std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_image(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image);
// In the button's default title font.
std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_titleColor_title(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const std::string& title);
std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_titleColor_font_title(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const ui::Font& font, const std::string& title);
// Clipped to its rounded bounds.
std::shared_ptr<ui::Button>
createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const ui::Font& font, const std::string& title, double cornerRadius, double borderWidth,
    const ui::Color& borderColor);
std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, double cornerRadius, double borderWidth,
    const ui::Color& borderColor);

}  // namespace parlivo::UIButtonCreations
