#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per download identity while that download is unfinished; the identity is the key.
class RecordOfModelKindsDownload final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(RecordOfModelKindsDownload,
        (NSString, identityOfDownload, setIdentityOfDownload, PrimaryKey),
        (q, currentMeta, setCurrentMeta),
        (q, totalMeta, setTotalMeta),
        (q, downloadState, setDownloadState),
        (NSString, onlineLocationUrl, setOnlineLocationUrl),
        (d, timeStampDownload, setTimeStampDownload),
        (NSString, tempLocation, setTempLocation),
        (NSString, zipLocation, setZipLocation),
        (NSString, downloadDownLocation, setDownloadDownLocation))
    // clang-format on
};

}  // namespace parlivo
