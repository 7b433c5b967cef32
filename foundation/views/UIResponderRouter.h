#pragma once

#include <string>

#include "platform/core/Value.h"
#include "platform/ui/Responder.h"

namespace parlivo {

// A responder that answers router events itself; the forwarding stops at it.
class RouterEventResponder {
  public:
    virtual ~RouterEventResponder() = default;
    virtual void routerEventWithName_userInfo(const std::string& eventName, const Value& userInfo) = 0;
};

namespace UIResponderRouter {

// Passes the event up the responder chain from `responder` (not to `responder` itself) to the
// first responder that answers router events; at the end of the chain it is dropped.
void routerEventWithName_userInfo(const ui::Responder& responder, const std::string& eventName,
                                  const Value& userInfo);

}  // namespace UIResponderRouter

}  // namespace parlivo
