#pragma once

#include <memory>

#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessage.h"

namespace parlivo {

// Registers the content views of the custom message kinds with the kit, by class name.
void registerKOVASessionContentViews();

// The message's custom attachment when it is of that class.
template <class Attachment>
std::shared_ptr<Attachment> customAttachmentOf(const ImMessage& message) {
    const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    return custom ? std::dynamic_pointer_cast<Attachment>(custom->attachment) : nullptr;
}

}  // namespace parlivo
