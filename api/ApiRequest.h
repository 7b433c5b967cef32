#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiCallbacks.h"
#include "api/ReplyEnvelope.h"
#include "api/UploadImage.h"
#include "platform/core/Value.h"
#include "platform/net/ReplyListCut.h"

namespace parlivo::apirequest {

using ReplyHandler = std::function<void(const Value& reply)>;

// Sends a request to the API server's endpoint `path` (such as "book/getBookDetails.do")
// through the shared client, which adds "token" and "auth" and checks the envelope. The
// success gets the decoded reply (null for a reply that is not a JSON body), the failure the
// error; both on the main thread. A reply list the caller reads only the head of is cut as
// `cut` says.
void send(const std::string& path, const Value& parameters, const std::string& method,
          std::function<void(const Value& reply)> success, ErrorBlock failure, ReplyListCut cut = {});

// A multipart upload to the endpoint `path` through the shared client: the form fields plus
// one JPEG part per image with bytes. Uploads skip the envelope check. The handler gets the
// decoded reply (null for a reply that is not a JSON body).
void upload(const std::string& path, const std::vector<UploadImage>& imgs, const Value& parameters,
            ReplyHandler handler, ErrorBlock failure);

// The handler of a plain operation: accepted, `onAccepted` with the reply and then nothing
// for the caller; refused, the server's message (never an empty text).
ReplyHandler plainHandler(PlainSuccess success, ReplyHandler onAccepted = nullptr);

// The model made from the reply's "data" when "success" is true (null when "data" lacks a
// required field), otherwise the server's message.
template <class Model>
ModelOrMessage<std::shared_ptr<Model>> modelOrMessage(const Value& reply) {
    if (!ReplyEnvelope::succeeded(reply)) {
        return ReplyEnvelope::refusalMessage(reply);
    }
    return Model::fromDictionary(reply.value("data", Value()));
}

}  // namespace parlivo::apirequest
