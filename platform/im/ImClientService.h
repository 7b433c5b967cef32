#pragma once

#include <memory>
#include <utility>

#include "platform/im/ImServiceDoor.h"

namespace parlivo {

// What every service of a messaging client has: its door to the messaging service, whose
// answers a test can hold back to see a screen while a call is under way.
class ImClientService {
  public:
    // Keeps this service's completions back until released: an answer that comes late. What the
    // call does in the service happens meanwhile; the completions then run in the order they came.
    void holdCompletions() { door_->hold(); }
    void releaseCompletions() { door_->release(); }

  protected:
    explicit ImClientService(std::shared_ptr<ImServiceDoor> door) : door_(std::move(door)) {}
    ~ImClientService() = default;

    const std::shared_ptr<ImServiceDoor> door_;
};

}  // namespace parlivo
