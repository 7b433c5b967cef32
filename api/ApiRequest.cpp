/*
 * Puts a thin layer over the shared NetworkService so that endpoint code deals in relative paths
 * and decoded JSON. Both send and upload expand the path, drop the task argument and pass the
 * reply through bodyOf. plainHandler builds a handler that either of them can take.
 */
#include "api/ApiRequest.h"

#include "api/NetworkService.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Value.h"

namespace parlivo::apirequest {

namespace {

// The JSON body of a reply, null for any other reply; read in place, never copied.
const Value& bodyOf(const HttpReply& reply) {
    // The result refers into the reply itself, so a callback that needs the value after it returns
    // must copy it.
    const Value* body = std::get_if<Value>(&reply);
    return body ? *body : nullValue();
}

}  // namespace

void send(const std::string& path, const Value& parameters, const std::string& method,
          std::function<void(const Value& reply)> success, ErrorBlock failure, ReplyListCut cut) {
    NetworkService::sharedNetworkService()->requestApiCuttingList(
        ServerSettings::apiUrl(path), parameters, std::move(cut),
        [success = std::move(success)](const std::shared_ptr<HttpTask>&, const HttpReply& reply) {
            // Callers may pass an empty callback; calling an empty std::function would throw,
            // hence the check here and in the other wrappers.
            if (success) {
                success(bodyOf(reply));
            }
        },
        [failure = std::move(failure)](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            if (failure) {
                failure(error);
            }
        },
        method);
}

void upload(const std::string& path, const std::vector<UploadImage>& imgs, const Value& parameters,
            ReplyHandler handler, ErrorBlock failure) {
    NetworkService::sharedNetworkService()->uploadImagesWithApi_imgs_parameters_success_failure(
        ServerSettings::apiUrl(path), imgs, parameters,
        [handler = std::move(handler)](const std::shared_ptr<HttpTask>&, const HttpReply& reply) {
            if (handler) {
                handler(bodyOf(reply));
            }
        },
        [failure = std::move(failure)](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            if (failure) {
                failure(error);
            }
        });
}

ReplyHandler plainHandler(PlainSuccess success, ReplyHandler onAccepted) {
    return [success = std::move(success), onAccepted = std::move(onAccepted)](const Value& reply) {
        // A refusal also goes to the success block, as a text, and returns early so that
        // onAccepted never sees a refused reply.
        if (!ReplyEnvelope::succeeded(reply)) {
            if (success) {
                success(ReplyEnvelope::refusalMessage(reply));
            }
            return;
        }
        // Runs before the caller's block, so whatever onAccepted updates is already in place when
        // the caller learns of the acceptance.
        if (onAccepted) {
            onAccepted(reply);
        }
        if (success) {
            success(std::nullopt);
        }
    };
}

}  // namespace parlivo::apirequest
