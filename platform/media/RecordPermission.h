#pragma once

#include <functional>

#include "platform/core/CallLog.h"

namespace parlivo {

// The platform's permission to record audio. A request asks the user only while nothing is
// decided; the user's answer is the one a test (or the device) set, yes unless told otherwise,
// and it becomes the status. Restricted is decided for the user: a request answers no without
// asking. Main thread only.
class RecordPermission {
  public:
    enum class Status { NotDetermined, Restricted, Denied, Granted };

    static RecordPermission& shared();

    Status status() const { return status_; }
    // The answer (granted or not) comes on the main loop, never inside the call.
    void requestRecordPermission(std::function<void(bool granted)> response);

    // For tests and the device: the status as it stands, and the user's answer to the next
    // question.
    void setStatus(Status status) { status_ = status; }
    void setAnswer(bool granted) { answer_ = granted; }

    const CallLog& callLog() const { return callLog_; }

  private:
    RecordPermission() = default;

    Status status_ = Status::NotDetermined;
    bool answer_ = true;
    CallLog callLog_{"RecordPermission"};
};

}  // namespace parlivo
