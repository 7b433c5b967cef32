#include "messaging/custom/KOVAChartletAttachment.h"

#include "messaging/custom/KOVACustomMessageKind.h"

namespace parlivo {

std::string KOVAChartletAttachment::encodeAttachment() const {
    return encodeCustomMessage(kKOVACustomMessageChartlet,
                               Value{{"catalog", chartletCatalog}, {"chartlet", chartletId}});
}

}  // namespace parlivo
