#pragma once

#include <optional>
#include <string>

#include "platform/core/Data.h"
#include "platform/net/HttpResponse.h"

namespace parlivo {

inline constexpr const char* kHttpErrorDomain = "HttpClientErrorDomain";

// The error codes of the HTTP client, with the values its callers test (cancelled -999,
// timed out -1001, connection lost -1005, no connection -1009).
enum HttpErrorCode : int {
    kHttpErrorUnknown = -1,
    kHttpErrorNoSuchFile = 2,  // resume data whose partial file is gone
    kHttpErrorCancelled = -999,
    kHttpErrorBadUrl = -1000,
    kHttpErrorTimedOut = -1001,
    kHttpErrorUnsupportedUrl = -1002,
    kHttpErrorCannotFindHost = -1003,
    kHttpErrorCannotConnectToHost = -1004,
    kHttpErrorNetworkConnectionLost = -1005,
    kHttpErrorNotConnectedToInternet = -1009,  // a download while the network is down
    kHttpErrorTooManyRedirects = -1007,
    kHttpErrorBadServerResponse = -1011,         // a status outside 200-299
    kHttpErrorCannotDecodeContentData = -1016,   // a content type that is not accepted
    kHttpErrorCannotParseResponse = -1017,       // a body that is not JSON
    kHttpErrorDataLengthExceedsMaximum = -1103,  // a body larger than the client takes
    kHttpErrorCannotResumeDownload = -3001,      // resume data that cannot be read
    kHttpErrorCannotWriteToFile = -3003,
};

// Why a request or download failed. `response` is the failing reply when there was one (its
// status tells a refused clock, 440, from other failures); `resumeData` continues an
// interrupted or paused download (empty otherwise).
struct HttpError {
    std::string domain = kHttpErrorDomain;
    int code = kHttpErrorUnknown;
    std::string description;
    std::optional<HttpResponse> response;
    std::string responseBody;
    Data resumeData;

    // The status of the failing reply, 0 when there was none.
    int statusCode() const { return response ? response->statusCode : 0; }
};

}  // namespace parlivo
