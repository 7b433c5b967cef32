#pragma once

#include <memory>

#include "platform/ui/Responder.h"

namespace parlivo::UIResponderKOVAFirstResponder {

// The responder that has the keyboard focus now, or null.
std::shared_ptr<ui::Responder> currentFirstResponder();
// The next responder of the current first responder, or null.
std::shared_ptr<ui::Responder> currentSecondResponder();

}  // namespace parlivo::UIResponderKOVAFirstResponder
