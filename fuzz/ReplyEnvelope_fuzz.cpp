// Arbitrary bytes as the body of an API server's reply: decoded as the HTTP client decodes a
// JSON reply, then read through the envelope as the endpoints read it, down to a model made
// from "data" (the book details). Beyond memory errors it checks the envelope's promises: a
// decoded body or an error, never both; a refusal always has a message, in valid UTF-8; and a
// reply read as a model is the refusal's message exactly when it is not a success.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "api/ApiRequest.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/net/ReplyDecoding.h"

namespace {

const parlivo::HttpResponse& jsonResponse() {
    static const parlivo::HttpResponse response{
        "http://127.0.0.1/api/v3/book/getBookDetails.do", 200, {{"Content-Type", "application/json"}}};
    return response;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto decoded = decodeJsonReply(jsonResponse(), body, {"application/json"});
    const Value* reply = std::get_if<Value>(&decoded);
    if (!reply) {
        return 0;
    }
    (void)ReplyEnvelope::succeededAsInteger(*reply);
    const std::string message = ReplyEnvelope::refusalMessage(*reply);
    if (message.empty()) {
        std::abort();
    }
    (void)Value(message).dump();  // throws, and so aborts, on text that is not UTF-8

    const auto model = apirequest::modelOrMessage<ModelBookInfoDetail>(*reply);
    const auto* refusal = std::get_if<std::string>(&model);
    if (ReplyEnvelope::succeeded(*reply) == (refusal != nullptr)) {
        std::abort();
    }
    if (refusal && *refusal != message) {
        std::abort();
    }
    return 0;
}
