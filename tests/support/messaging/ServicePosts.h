#pragma once

#include <memory>
#include <string>

#include "platform/im/ImMessage.h"
#include "platform/im/ImSession.h"

namespace parlivo::testing {

// The in-process service posts the message as `from`'s into the session (as `from` names it),
// as it posts notification and tip messages, which no client may send: it reaches every owner's
// signed-in devices, `from`'s too. Sets the message's id (when it has none), sender, session and
// time (now), and waits until it has been delivered.
void postFromService(const std::string& from, const std::shared_ptr<ImMessage>& message,
                     const ImSession& session);

}  // namespace parlivo::testing
