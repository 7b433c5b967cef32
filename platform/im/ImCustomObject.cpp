#include "platform/im/ImCustomObject.h"

#include <mutex>

namespace parlivo {

namespace {
std::mutex decoderMutex;
std::shared_ptr<ImAttachmentDecoder> registeredDecoder;

CallLog& classCallLog() {
    static CallLog log("ImCustomObject");
    return log;
}
}  // namespace

void ImCustomObject::registerDecoder(std::shared_ptr<ImAttachmentDecoder> decoder) {
    classCallLog().record("registerDecoder");
    std::lock_guard lock(decoderMutex);
    registeredDecoder = std::move(decoder);
}

std::shared_ptr<ImAttachmentDecoder> ImCustomObject::decoder() {
    std::lock_guard lock(decoderMutex);
    return registeredDecoder;
}

void ImCustomObject::resetForTesting() {
    std::lock_guard lock(decoderMutex);
    registeredDecoder.reset();
    classCallLog().clear();
}

const CallLog& ImCustomObject::callLog() {
    return classCallLog();
}

ImCustomObject ImCustomObject::decode(const std::string& content) {
    ImCustomObject object;
    if (const auto current = decoder()) {
        object.attachment = current->decodeAttachment(content);
    }
    return object;
}

}  // namespace parlivo
