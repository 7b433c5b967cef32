/*
 * Builds content server addresses and parameters and sends them as signed GET requests. Parameters
 * start from timedParameters, may gain module fields, and are signed in getSigned just before
 * sending, so callers pass them unsigned and complete. requestPackageLocation sits on top of
 * getSigned and reduces the reply to an address.
 */
#include "api/ContentServerRequest.h"

#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "api/SignRequestParameters.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/net/FormEncoding.h"

namespace parlivo::contentserver {

// The format rounds to the nearest second, so 1700000000.6 is sent as "1700000001". Build a fresh
// set for each request, since the time is fixed here.
Value timedParameters() {
    return Value{{"app_id", "ios"}, {"timestamp", text::format("%.0f", Clock::currentTime())}};
}

Value moduleDataParameters(const std::string& bookId, const std::string& moduleName) {
    Value parameters = timedParameters();
    parameters["id"] = bookId;
    parameters["name"] = moduleName;
    parameters["user_eid"] = text::format("%d", ConfigGlobal::loginUserId());
    return parameters;
}

std::string bookResourceUrl(const std::string& bookId, const std::string& resource) {
    std::string segment;
    // A slash left in the id would split it into two path segments, so "a/b" becomes "a%2Fb". This
    // follows the general escaping, which would otherwise escape the new percent sign again.
    for (const char c : formencoding::percentEscaped(bookId)) {
        segment += c == '/' ? std::string("%2F") : std::string(1, c);
    }
    return ServerSettings::contentUrl(std::string(endpoint::kBooks) + "/" + segment + "/" + resource);
}

void getSigned(const std::string& url, const Value& parameters, std::function<void(const HttpReply&)> success,
               ErrorBlock failure) {
    NetworkService::sharedNetworkService()->requestUrl_parameters_success_failure_method(
        url, signRequestParameters(parameters),
        [success = std::move(success)](const std::shared_ptr<HttpTask>&, const HttpReply& reply) {
            if (success) {
                success(reply);
            }
        },
        [failure = std::move(failure)](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            if (failure) {
                failure(error);
            }
        },
        "GET");
}

void requestPackageLocation(const std::string& url, const Value& parameters, LocationSuccess success,
                            ErrorBlock failure) {
    getSigned(
        url, parameters,
        [success = std::move(success)](const HttpReply& reply) {
            if (!success) {
                return;
            }
            const auto* redirect = std::get_if<HttpResponse>(&reply);
            // A redirect without the header still gives an engaged optional holding an empty text;
            // only a reply of another kind gives nullopt.
            success(redirect ? std::optional(redirect->header("Location").value_or("")) : std::nullopt);
        },
        std::move(failure));
}

}  // namespace parlivo::contentserver
