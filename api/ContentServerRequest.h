#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "api/ApiCallbacks.h"
#include "platform/core/Value.h"
#include "platform/net/HttpClient.h"

namespace parlivo::contentserver {

// "app_id" "ios" and "timestamp", the current time in whole seconds: the parameters of every
// content request that the server checks against its clock (a refusal is status 440).
Value timedParameters();

// The parameters of a module package address request: the timed ones, "id" the book id,
// "name" the module name and "user_eid" the login user's id as decimal text.
Value moduleDataParameters(const std::string& bookId, const std::string& moduleName);

// The content server's address of one resource of a book: "api/v1/books/<bookId>/<resource>",
// the book id escaped as one path segment.
std::string bookResourceUrl(const std::string& bookId, const std::string& resource);

// Signs the parameters and sends a GET to the content server through the shared client; the
// success gets the reply as received, on the main thread.
void getSigned(const std::string& url, const Value& parameters, std::function<void(const HttpReply&)> success,
               ErrorBlock failure);

// A package address request: the server answers with a redirect, which is not followed, and
// the success gets its "Location" (the empty text when it has none); none when the reply is
// not a redirect.
void requestPackageLocation(const std::string& url, const Value& parameters, LocationSuccess success,
                            ErrorBlock failure);

}  // namespace parlivo::contentserver
