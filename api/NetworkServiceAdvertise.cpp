/*
 * Sends two requests through apirequest::send and turns each reply into either models or the
 * server's refusal message for a single success block. The list request tests the envelope itself,
 * while the detail request leaves that choice to modelOrMessage. Both hand the failure block on
 * unchanged.
 */
#include "api/NetworkServiceAdvertise.h"

#include "api/ApiRequest.h"
#include "api/EndpointPaths.h"
#include "api/ModelSlide.h"
#include "api/ModelSlideDetail.h"

namespace parlivo {

void NetworkServiceAdvertise::requestMainAdvertiseWithSuccess_failure(SlidesSuccess success,
                                                                      ErrorBlock failure) {
    apirequest::send(
        endpoint::kAdvertSlides, Value::object(), "POST",
        [success = std::move(success)](const Value& reply) {
            if (!success) {
                return;
            }
            // Returning here keeps the success block to one call per reply.
            if (!ReplyEnvelope::succeeded(reply)) {
                success(ReplyEnvelope::refusalMessage(reply));
                return;
            }
            // A reply without "data" passes a null value to the conversion.
            success(ModelSlide::arrayFromDictionaries(reply.value("data", Value())));
        },
        std::move(failure));
}

void NetworkServiceAdvertise::requestMainAdvertiseDetailWithSlideId_success_failure(
    std::int32_t slideId, ModelSuccess<ModelSlideDetail> success, ErrorBlock failure) {
    apirequest::send(
        endpoint::kAdvertSlideDetails, Value{{"slideInfoId", slideId}}, "POST",
        [success = std::move(success)](const Value& reply) {
            if (success) {
                success(apirequest::modelOrMessage<ModelSlideDetail>(reply));
            }
        },
        std::move(failure));
}

}  // namespace parlivo
