#pragma once

#include <string_view>

namespace parlivo::ui {

// The state word that names a button drawn only by a picture, before the picture's name
// ("icon=settings_icon"): the snapshot shows it, and the driver finds the button by that name.
inline constexpr std::string_view kIconState = "icon=";

}  // namespace parlivo::ui
