#pragma once

#include <optional>

#include "platform/im/ImError.h"

namespace parlivo {

// Hears how each fetch of the cloud history ended: the error, or none on success.
class KOVARemoteSessionDelegate {
  public:
    virtual ~KOVARemoteSessionDelegate() = default;
    virtual void fetchRemoteDataError(const std::optional<ImError>& error) = 0;
};

}  // namespace parlivo
