/*
 * Sets the process's soft file-size limit to 0 and ignores SIGXFSZ, then puts both back on
 * destruction.
 */
#include "tests/support/FullDisk.h"

#include <stdexcept>

namespace parlivo::testing {

FullDisk::FullDisk() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &limit_) != 0 || ::sigaction(SIGXFSZ, &ignore, &signal_) != 0) {
        throw std::runtime_error("cannot fill the disk");
    }
    rlimit none = limit_;
    // The hard limit stays as it was, so the destructor may raise the soft one again without
    // privileges.
    none.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) {
        ::sigaction(SIGXFSZ, &signal_, nullptr);
        throw std::runtime_error("cannot fill the disk");
    }
}

FullDisk::~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::sigaction(SIGXFSZ, &signal_, nullptr);
}

}  // namespace parlivo::testing
