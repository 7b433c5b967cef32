#pragma once

#include <set>
#include <string>
#include <variant>

#include "platform/core/JsonNesting.h"
#include "platform/core/Value.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ReplyListCut.h"

namespace parlivo {

// A request's reply as its caller gets it: the JSON body (null when the body is empty), or
// the error for a status outside 200-299, a content type outside `acceptableContentTypes`
// (checked when that set is not empty and the body is not empty), or a body that is not JSON
// (a number past a double's range is said apart) or nests deeper than kMaxJsonNesting. The list
// that `cut` names, if any, is cut after its enough element.
std::variant<Value, HttpError> decodeJsonReply(const HttpResponse& response, const std::string& body,
                                               const std::set<std::string>& acceptableContentTypes,
                                               const ReplyListCut& cut = {});

}  // namespace parlivo
