/*
 * Turns a finished HTTP reply into a JSON value or an HttpError. The checks run from cheap to
 * costly: status, content type, blank body, nesting, then the parse itself. Only a body that fails
 * to parse is read a second time, to choose the wording of the error.
 */
#include "platform/net/ReplyDecoding.h"

#include "platform/core/Text.h"

namespace parlivo {

namespace {

// The response and raw body travel with the error, so a caller can still read what the server said
// about a failure.
HttpError replyError(int code, std::string description, const HttpResponse& response,
                     const std::string& body) {
    HttpError error;
    error.code = code;
    error.description = std::move(description);
    error.response = response;
    error.responseBody = body;
    return error;
}

// Listens to a parse for the one fault it tells apart: a number past a double's range (401
// digits, or 1e400), which would read as no JSON at all. Builds nothing.
class NumberRangeListener : public nlohmann::json_sax<Value> {
  public:
    bool outOfRange = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // The parser reports an oversized number through this same call, so the exception's type
        // is what separates it from bad syntax. Returning false ends the parse.
        outOfRange = dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr;
        return false;
    }
};

// Why a body that did not parse is refused, in words.
std::string parseFailure(std::string_view body) {
    NumberRangeListener listener;
    Value::sax_parse(body, &listener);
    return listener.outOfRange ? "The reply holds a number out of range." : "The reply is not valid JSON.";
}

}  // namespace

std::variant<Value, HttpError> decodeJsonReply(const HttpResponse& response, const std::string& body,
                                               const std::set<std::string>& acceptableContentTypes,
                                               const ReplyListCut& cut) {
    // Checked before the content type, so a 500 with an HTML page is reported as status 500 and
    // not as an unacceptable type.
    if (response.statusCode < 200 || response.statusCode > 299) {
        return replyError(kHttpErrorBadServerResponse,
                          text::format("Request failed: status %d", response.statusCode), response, body);
    }
    const std::string type = response.mimeType();
    if (!acceptableContentTypes.empty() && !body.empty() && !acceptableContentTypes.contains(type)) {
        return replyError(kHttpErrorCannotDecodeContentData,
                          "Request failed: unacceptable content type \"" + type + "\"", response, body);
    }
    // A body of white space alone counts as a null value, not as a parse failure.
    if (text::isBlank(body)) {
        return Value();
    }
    // Measured on the text before parsing, so no value nested that deep is built.
    if (nestsDeeperThan(body, kMaxJsonNesting)) {
        return replyError(kHttpErrorCannotParseResponse, "The reply nests too deep.", response, body);
    }
    Value decoded = parseReplyCuttingList(body, cut);
    // The parse throws nothing: bad text comes back as a discarded value, which differs from a
    // valid JSON null.
    if (decoded.is_discarded()) {
        return replyError(kHttpErrorCannotParseResponse, parseFailure(body), response, body);
    }
    return decoded;
}

}  // namespace parlivo
