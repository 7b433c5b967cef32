#include "messaging/custom/KOVAJanKenPonAttachment.h"

#include "messaging/custom/KOVACustomMessageKind.h"

namespace parlivo {

std::string KOVAJanKenPonAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageJanKenPon, Value{{"value", value}});
}

ui::ImagePtr KOVAJanKenPonAttachment::showCoverImage() {
    if (!showCoverImage_) {
        static const char* const kHands[] = {"custom_msg_ken", "custom_msg_jan", "custom_msg_pon"};
        if (value >= 1 && value <= 3) {
            showCoverImage_ = ui::Image::imageNamed(kHands[value - 1]);
        }
    }
    return showCoverImage_;
}

}  // namespace parlivo
