/*
 * Rebuilds an attachment from a message's JSON in two stages. The "type" number picks the class
 * and its fields are filled from "data" without being judged; checkAttachment then decides whether
 * the result is handed out. A new kind therefore needs both a case in the switch and a branch in
 * the check, or it is refused.
 */
#include "messaging/custom/KOVACustomAttachmentDecoder.h"

#include <cstdint>

#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVACustomMessageKind.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/JsonNesting.h"

namespace parlivo {

using namespace NSDictionaryKOVAJson;

std::shared_ptr<ImCustomAttachment> KOVACustomAttachmentDecoder::decodeAttachment(
    const std::string& content) {
    const auto json = parseBoundedJson(content);
    // Text that does not parse arrives as a discarded value; valid JSON such as an array or a bare
    // number is refused too.
    if (json.is_discarded() || !json.is_object()) {
        return nullptr;
    }
    const auto* found = jsonDict(json, "data");
    // A null value stands in for missing data, so the cases can read their fields without testing
    // for it.
    const Value& data = found != nullptr ? *found : nullValue();
    std::shared_ptr<ImCustomAttachment> attachment;
    switch (jsonInteger(json, "type")) {
        case kKOVACustomMessageJanKenPon: {
            auto janKenPon = std::make_shared<KOVAJanKenPonAttachment>();
            janKenPon->value = jsonInteger(data, "value");
            attachment = janKenPon;
            break;
        }
        case kKOVACustomMessageSnapchat: {
            auto snapchat = std::make_shared<KOVASnapchatAttachment>();
            // A missing md5 or url becomes an empty string, which the check accepts for this kind.
            snapchat->md5 = jsonString(data, "md5").value_or("");
            snapchat->url = jsonString(data, "url").value_or("");
            snapchat->setIsFired(jsonBool(data, "fired"));
            attachment = snapchat;
            break;
        }
        case kKOVACustomMessageChartlet: {
            auto chartlet = std::make_shared<KOVAChartletAttachment>();
            chartlet->chartletCatalog = jsonString(data, "catalog").value_or("");
            chartlet->chartletId = jsonString(data, "chartlet").value_or("");
            attachment = chartlet;
            break;
        }
        case kKOVACustomMessageWhiteboard: {
            auto whiteboard = std::make_shared<KOVAWhiteboardAttachment>();
            whiteboard->flag = jsonInteger(data, "flag");
            attachment = whiteboard;
            break;
        }
        default:
            break;
    }
    // An unknown type leaves the attachment null, and the check answers false for null because
    // every cast below fails.
    return checkAttachment(attachment) ? attachment : nullptr;
}

bool KOVACustomAttachmentDecoder::checkAttachment(const std::shared_ptr<ImCustomAttachment>& attachment) {
    if (const auto janKenPon = std::dynamic_pointer_cast<KOVAJanKenPonAttachment>(attachment)) {
        // The hands start at 1, so 0, the field's default, is refused, and so is 4.
        return janKenPon->value >= 1 && janKenPon->value <= 3;
    }
    if (std::dynamic_pointer_cast<KOVASnapchatAttachment>(attachment)) {
        return true;
    }
    if (const auto chartlet = std::dynamic_pointer_cast<KOVAChartletAttachment>(attachment)) {
        return !chartlet->chartletCatalog.empty() && !chartlet->chartletId.empty();
    }
    if (const auto whiteboard = std::dynamic_pointer_cast<KOVAWhiteboardAttachment>(attachment)) {
        // The unsigned cast lets one comparison cover both ends: 0 and 1 pass, while -1 turns into
        // 18446744073709551615 and fails.
        return static_cast<std::uint64_t>(whiteboard->flag) <= 1;
    }
    return false;
}

}  // namespace parlivo
