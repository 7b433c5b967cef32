#pragma once

#include "platform/core/CallLog.h"

namespace parlivo {

// The platform's authorisation to use the camera. Nothing asks the user here: the status is
// what a test (or the device) set, not determined until then. Main thread only.
class CameraPermission {
  public:
    enum class Status { NotDetermined, Restricted, Denied, Authorized };

    static CameraPermission& shared();

    Status authorizationStatus() const;
    void setStatus(Status status) { status_ = status; }

    const CallLog& callLog() const { return callLog_; }

  private:
    CameraPermission() = default;

    Status status_ = Status::NotDetermined;
    mutable CallLog callLog_{"CameraPermission"};
};

}  // namespace parlivo
