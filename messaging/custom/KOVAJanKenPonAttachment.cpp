/*
 * Writes a hand as its number and shows it as one of three bundled pictures. The content size
 * comes from that picture, so asking for the size also loads it.
 */
#include "messaging/custom/KOVAJanKenPonAttachment.h"

#include "messaging/custom/KOVACustomMessageKind.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

std::string KOVAJanKenPonAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageJanKenPon, Value{{"value", value}});
}

ui::ImagePtr KOVAJanKenPonAttachment::showCoverImage() {
    if (!showCoverImage_) {
        // The order must follow the hand numbers: value 1 takes index 0, ken, and value 3 takes
        // index 2, pon.
        static const char* const kHands[] = {ui::bundleImageName("custom_msg_ken"),
                                             ui::bundleImageName("custom_msg_jan"),
                                             ui::bundleImageName("custom_msg_pon")};
        // The field is public and starts at 0, so the range is tested before it is used as an
        // index.
        if (value >= 1 && value <= 3) {
            showCoverImage_ = ui::Image::imageNamed(kHands[value - 1]);
        }
    }
    return showCoverImage_;
}

std::string KOVAJanKenPonAttachment::cellContent(const ImMessage& message) {
    (void)message;
    return "KOVASessionJankenponContentView";
}

ui::Size KOVAJanKenPonAttachment::contentSize_cellWidth(const ImMessage& message, double cellWidth) {
    (void)message;
    (void)cellWidth;
    return sizeOf(showCoverImage());
}

ui::EdgeInsets KOVAJanKenPonAttachment::contentViewInsets(const ImMessage& message) {
    // A chatroom uses the same insets for both directions.
    if (message.session.sessionType == ImSessionType::Chatroom) {
        return {15, 12, 0, 0};
    }
    return pictureInsets(message);
}

}  // namespace parlivo
