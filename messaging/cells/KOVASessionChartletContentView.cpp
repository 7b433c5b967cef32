/*
 * Shows a sticker as a bare picture: the base class sets up the view, the bubble is then hidden,
 * and the cover comes from the message's attachment.
 */
#include "messaging/cells/KOVASessionChartletContentView.h"

#include "messaging/cells/KOVASessionContentViews.h"
#include "messaging/custom/KOVAChartletAttachment.h"

namespace parlivo {

void KOVASessionChartletContentView::initSessionMessageContentView() {
    KOVASessionCoverContentView::initSessionMessageContentView();
    bubbleImageView()->setHidden(true);
}

ui::ImagePtr KOVASessionChartletContentView::coverOf(const ImMessage& message) {
    const auto sticker = customAttachmentOf<KOVAChartletAttachment>(message);
    // Without a chartlet attachment there is no cover.
    return sticker ? sticker->showCoverImage() : nullptr;
}

}  // namespace parlivo
