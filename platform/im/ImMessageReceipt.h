#pragma once

#include <string>

#include "platform/im/ImMessage.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// That one side of a one-to-one conversation has read it up to a message. The reader makes it
// from a message it received; the sender's devices hear it with the session as they see it
// (the reader) and mark their outgoing messages up to its time as read.
class ImMessageReceipt {
  public:
    ImMessageReceipt() = default;
    explicit ImMessageReceipt(const ImMessage& message)
        : session(message.session), messageId(message.messageId), timestamp(message.timestamp) {}

    ImSession session;
    std::string messageId;
    double timestamp = 0;
};

}  // namespace parlivo
