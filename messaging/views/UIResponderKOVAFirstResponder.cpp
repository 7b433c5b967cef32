/*
 * Looks up the focused responder and the one after it in the responder chain.
 */
#include "messaging/views/UIResponderKOVAFirstResponder.h"

namespace parlivo::UIResponderKOVAFirstResponder {

std::shared_ptr<ui::Responder> currentFirstResponder() {
    return ui::Responder::currentFirstResponder();
}

std::shared_ptr<ui::Responder> currentSecondResponder() {
    const auto first = currentFirstResponder();
    // Without a first responder there is no chain to follow.
    return first ? first->nextResponder() : nullptr;
}

}  // namespace parlivo::UIResponderKOVAFirstResponder
