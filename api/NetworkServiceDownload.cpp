/*
 * Asks the content server for the addresses of book and module packages. Both requests combine a
 * resource URL made from the book id with their parameters and hand them to the same location
 * call. The whole-book request passes the caller's success block straight through, while the
 * module request wraps it to filter the address first.
 */
#include "api/NetworkServiceDownload.h"

#include "api/ContentServerRequest.h"
#include "api/EndpointPaths.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/UtilMethod.h"
#include "platform/core/Text.h"

namespace parlivo {

void NetworkServiceDownload::requestGetBookMetaDataWithEid_withMode_success_failure(const std::string& eid,
                                                                                    int mode,
                                                                                    LocationSuccess success,
                                                                                    ErrorBlock failure) {
    Value parameters = contentserver::timedParameters();
    parameters["id"] = eid;
    parameters["mode"] = "preview";
    // The id is read once, so the value tested is the value sent.
    if (const std::int32_t userId = ConfigGlobal::loginUserId(); userId != 0) {
        // Only 1 asks for the whole book; 0 or 2 gives "preview".
        parameters["mode"] = mode == 1 ? "all" : "preview";
        parameters["user_eid"] = userId;
        parameters["device_type"] = UtilMethod::deviceIsIphone() ? "mobile" : "pad";
        parameters["device"] = UtilMethod::deviceUUId();
    }
    contentserver::requestPackageLocation(contentserver::bookResourceUrl(eid, endpoint::kBookMetaResource),
                                          parameters, std::move(success), std::move(failure));
}

void NetworkServiceDownload::requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
    const std::string& eid, const std::string& moduleName, LocationSuccess success, ErrorBlock failure) {
    contentserver::requestPackageLocation(
        contentserver::bookResourceUrl(eid, endpoint::kModuleDataResource),
        contentserver::moduleDataParameters(eid, moduleName),
        [success = std::move(success)](const std::optional<std::string>& location) {
            if (!success) {
                return;
            }
            // `location` is tested first because reading an empty optional is undefined. "null"
            // and " " both become none; a usable address is passed on untrimmed.
            const bool usable = location && *location != "null" && !text::isBlank(*location);
            success(usable ? location : std::nullopt);
        },
        std::move(failure));
}

}  // namespace parlivo
