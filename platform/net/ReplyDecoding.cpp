#include "platform/net/ReplyDecoding.h"

#include "platform/core/Text.h"

namespace parlivo {

namespace {

HttpError replyError(int code, std::string description, const HttpResponse& response,
                     const std::string& body) {
    HttpError error;
    error.code = code;
    error.description = std::move(description);
    error.response = response;
    error.responseBody = body;
    return error;
}

}  // namespace

std::variant<Value, HttpError> decodeJsonReply(const HttpResponse& response, const std::string& body,
                                               const std::set<std::string>& acceptableContentTypes,
                                               const ReplyListCut& cut) {
    if (response.statusCode < 200 || response.statusCode > 299) {
        return replyError(kHttpErrorBadServerResponse,
                          text::format("Request failed: status %d", response.statusCode), response, body);
    }
    const std::string type = response.mimeType();
    if (!acceptableContentTypes.empty() && !body.empty() && !acceptableContentTypes.contains(type)) {
        return replyError(kHttpErrorCannotDecodeContentData,
                          "Request failed: unacceptable content type \"" + type + "\"", response, body);
    }
    if (text::isBlank(body)) {
        return Value();
    }
    if (nestsDeeperThan(body, kMaxJsonNesting)) {
        return replyError(kHttpErrorCannotParseResponse, "The reply nests too deep.", response, body);
    }
    Value decoded = parseReplyCuttingList(body, cut);
    if (decoded.is_discarded()) {
        return replyError(kHttpErrorCannotParseResponse, "The reply is not valid JSON.", response, body);
    }
    return decoded;
}

}  // namespace parlivo
