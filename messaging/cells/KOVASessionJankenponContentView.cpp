/*
 * Shows the picture of a played hand through the cover view it derives from, and leaves out the
 * bubble behind it in chat rooms.
 */
#include "messaging/cells/KOVASessionJankenponContentView.h"

#include "messaging/cells/KOVASessionContentViews.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"

namespace parlivo {

ui::ImagePtr KOVASessionJankenponContentView::chatBubbleImageForState(unsigned state, bool outgoing) {
    // Before a model is set the session is unknown, and the kit's usual bubble is used.
    if (model() && model()->message->session.sessionType == ImSessionType::Chatroom) {
        return nullptr;
    }
    return ChatKitMessageContentView::chatBubbleImageForState(state, outgoing);
}

ui::ImagePtr KOVASessionJankenponContentView::coverOf(const ImMessage& message) {
    const auto hand = customAttachmentOf<KOVAJanKenPonAttachment>(message);
    return hand ? hand->showCoverImage() : nullptr;
}

}  // namespace parlivo
