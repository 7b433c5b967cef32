#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace parlivo::ClassEmptyPanel {

// The panel a class list shows while it is empty: a picture in the middle, the hint under it
// and, when a title is given, a button under the hint whose taps run `action` while `owner`
// lives. As wide as the screen and `height` high.
std::shared_ptr<ui::View> make(double height, const std::string& hint,
                               const std::optional<std::string>& buttonTitle, std::weak_ptr<const void> owner,
                               std::function<void(ui::Button&)> action);

}  // namespace parlivo::ClassEmptyPanel
