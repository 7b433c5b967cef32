/*
 * Writes a sticker as its catalog and name, and sizes its chat content by the picture those two
 * select.
 */
#include "messaging/custom/KOVAChartletAttachment.h"

#include "messaging/custom/KOVACustomMessageKind.h"
#include "messaging/util/UIImageKOVA.h"

namespace parlivo {

std::string KOVAChartletAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageChartlet,
                               Value{{"catalog", chartletCatalog}, {"chartlet", chartletId}});
}

std::string KOVAChartletAttachment::cellContent(const ImMessage& message) {
    (void)message;
    return "KOVASessionChartletContentView";
}

ui::Size KOVAChartletAttachment::contentSize_cellWidth(const ImMessage& message, double cellWidth) {
    (void)message;
    (void)cellWidth;
    // A picture set earlier is kept. If the fetch gives none, the size is empty and the next call
    // tries the fetch again.
    if (!showCoverImage_) {
        setShowCoverImage(UIImageKOVA::fetchChartlet_chartletId(chartletId, chartletCatalog));
    }
    return sizeOf(showCoverImage_);
}

ui::EdgeInsets KOVAChartletAttachment::contentViewInsets(const ImMessage& message) {
    return pictureInsets(message);
}

}  // namespace parlivo
