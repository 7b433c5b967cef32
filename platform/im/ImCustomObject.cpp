#include "platform/im/ImCustomObject.h"

#include <mutex>

#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {
// What the process registered for custom messages.
struct Registration {
    std::mutex mutex;
    std::shared_ptr<ImAttachmentDecoder> decoder;
    CallLog callLog{"ImCustomObject"};
};
}  // namespace

void ImCustomObject::registerDecoder(std::shared_ptr<ImAttachmentDecoder> decoder) {
    const auto registration = SingleInstance<Registration>::get();
    registration->callLog.record("registerDecoder");
    std::lock_guard lock(registration->mutex);
    registration->decoder = std::move(decoder);
}

std::shared_ptr<ImAttachmentDecoder> ImCustomObject::decoder() {
    const auto registration = SingleInstance<Registration>::get();
    std::lock_guard lock(registration->mutex);
    return registration->decoder;
}

const CallLog& ImCustomObject::callLog() {
    return SingleInstance<Registration>::get()->callLog;
}

Value ImCustomObject::encode() const {
    return Value{{"content", attachment ? attachment->encodeAttachment() : std::string()}};
}

ImCustomObject ImCustomObject::decode(const std::string& content) {
    ImCustomObject object;
    if (const auto current = decoder()) {
        object.attachment = current->decodeAttachment(content);
    }
    return object;
}

}  // namespace parlivo
