/*
 * Settles an undecided permission with the preset answer on the first request, then answers that
 * request and later ones from the status.
 */
#include "platform/media/RecordPermission.h"

#include <memory>

#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

RecordPermission& RecordPermission::shared() {
    return *SingleInstance<RecordPermission>::get(
        [] { return std::shared_ptr<RecordPermission>(new RecordPermission()); });
}

void RecordPermission::requestRecordPermission(std::function<void(bool granted)> response) {
    callLog_.record("requestRecordPermission");
    if (status_ == Status::NotDetermined) {
        callLog_.record("askUser", {answer_ ? "YES" : "NO"});
        status_ = answer_ ? Status::Granted : Status::Denied;
    }
    // Fixed before posting, so a status set in the meantime does not alter this response. Denied
    // and Restricted both give false.
    const bool granted = status_ == Status::Granted;
    MainLoop::main().post([response = std::move(response), granted] {
        if (response) {
            response(granted);
        }
    });
}

}  // namespace parlivo
