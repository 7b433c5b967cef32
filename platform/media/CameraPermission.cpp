/*
 * Hands out the one shared camera permission status and logs each query of it, which is why a
 * const getter writes to the log.
 */
#include "platform/media/CameraPermission.h"

#include <memory>

#include "platform/core/SingleInstance.h"

namespace parlivo {

CameraPermission& CameraPermission::shared() {
    return *SingleInstance<CameraPermission>::get(
        [] { return std::shared_ptr<CameraPermission>(new CameraPermission()); });
}

CameraPermission::Status CameraPermission::authorizationStatus() const {
    callLog_.record("authorizationStatus");
    return status_;
}

}  // namespace parlivo
