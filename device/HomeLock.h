#pragma once

#include <string>

namespace parlivo {

// The home folder held by this process while it runs: an advisory lock on a file in the home,
// which the kernel lets go when the process ends, however it ends. Two processes on one home
// would write the same databases and files under each other.
class HomeLock {
  public:
    // The lock file's name in the home.
    static constexpr const char* kFileName = "parlivo.lock";

    // Takes the lock; std::runtime_error naming the home and the process that holds it when
    // another one does.
    explicit HomeLock(const std::string& home);
    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace parlivo
