#pragma once

#include <string>

#include "platform/core/Descriptor.h"

namespace parlivo {

// The home folder held by this process while it runs: an advisory lock on a file in the home,
// which the kernel lets go when the process ends, however it ends. Two processes on one home
// would write the same databases and files under each other, and a start that changes files in
// the home does so only once it holds this.
class HomeLock {
  public:
    // The lock file's name in the home.
    static constexpr const char* kFileName = "parlivo.lock";

    // Takes the lock; std::runtime_error naming the home and the process that holds it when
    // another one does.
    explicit HomeLock(const std::string& home);

  private:
    // A record lock belongs to the process and goes with the first close of any descriptor of the
    // file: nothing else in the process opens the lock file (it is its owner's alone from the
    // start, so a walk of the home never opens it to tighten it).
    Descriptor fd_;
};

}  // namespace parlivo
