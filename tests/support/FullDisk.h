#pragma once

#include <csignal>

#include <sys/resource.h>

namespace parlivo::testing {

// While it lives, every write to a file of the process fails as on a full disk: the size a
// file may grow to is 0, so each write fails with EFBIG (the signal the kernel sends with it
// is ignored). Pipes and terminals are no files: what a test prints goes on; reading, and
// removing files, go on too. Keep checks outside its life when the test's output goes to a file.
class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit limit_{};
    struct sigaction signal_ {};
};

}  // namespace parlivo::testing
