/*
 * Walks up the responder chain and hands an event to the nearest responder above the start that
 * implements RouterEventResponder.
 */
#include "foundation/views/UIResponderRouter.h"

namespace parlivo::UIResponderRouter {

void routerEventWithName_userInfo(const ui::Responder& responder, const std::string& eventName,
                                  const Value& userInfo) {
    for (auto next = responder.nextResponder(); next; next = next->nextResponder()) {
        // The cast finds routers by type, so ordinary responders are skipped without having to
        // know about events.
        if (auto* router = dynamic_cast<RouterEventResponder*>(next.get())) {
            router->routerEventWithName_userInfo(eventName, userInfo);
            // One router takes the event; to send it further up, that router must forward it
            // itself.
            return;
        }
    }
}

}  // namespace parlivo::UIResponderRouter
