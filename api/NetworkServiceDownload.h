#pragma once

#include <string>

#include "api/ApiCallbacks.h"

namespace parlivo {

// The package addresses that the download managers ask the content server for (signed
// GET), always through the shared client whatever the receiver. Blocks run on the main
// thread; a failure's status 440 means the device clock was refused.
class NetworkServiceDownload {
  public:
    // A whole-book package address ("api/v1/books/<eid>/meta"). For a signed-in user the
    // mode is "all" when `mode` is 1, else "preview", and "user_eid", "device_type" ("mobile"
    // on a phone, "pad" otherwise) and "device" go along; signed out it is always "preview"
    // without them. The success gets the redirect's "Location" (the empty text when it has
    // none), none when the reply is not a redirect.
    void requestGetBookMetaDataWithEid_withMode_success_failure(const std::string& eid, int mode,
                                                                LocationSuccess success, ErrorBlock failure);
    // A module package address ("api/v1/books/<eid>/module_data") for the login user. The
    // success gets the "Location" only when it is a usable address (not blank, not "null"),
    // none otherwise.
    void requestGetBookUnitMetaDataWithEid_moduleName_success_failure(const std::string& eid,
                                                                      const std::string& moduleName,
                                                                      LocationSuccess success,
                                                                      ErrorBlock failure);

  protected:
    ~NetworkServiceDownload() = default;
};

}  // namespace parlivo
