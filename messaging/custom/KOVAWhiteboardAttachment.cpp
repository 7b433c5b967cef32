#include "messaging/custom/KOVAWhiteboardAttachment.h"

#include "messaging/custom/KOVACustomMessageKind.h"

namespace parlivo {

std::string KOVAWhiteboardAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageWhiteboard, Value{{"flag", flag}});
}

std::optional<std::string> KOVAWhiteboardAttachment::formatedMessage() const {
    switch (flag) {
        case 0:
            return "我发起了白板演示";
        case 1:
            return "白板演示已结束";
        default:
            return "";
    }
}

}  // namespace parlivo
